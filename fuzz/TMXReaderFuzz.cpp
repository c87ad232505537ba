// Fuzz target of the TMX reader: any bytes as a map document, read from
// memory. External tile-sets resolve only inside resources/ beside this
// file (one small .tsx), so lookups touch nothing else and write nothing.
// A map the reader accepts is walked the way the layer builders walk it.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXMapInfo.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool setUp() {
    qe::setLogSink([](const std::string&) {});
    qe::FileUtils::getInstance()->setResourceRoot(QB_FUZZ_RESOURCES);
    qe::FileUtils::getInstance()->setSearchPaths({});
    return true;
}

// What the reader promises of an accepted map; a broken promise is a crash
// for the fuzzer.
void walk(const qe::TMXMapInfo& map) {
    for (const qe::TMXLayerInfo* layer : map.getLayers()) {
        const size_t cells = size_t(layer->width) * size_t(layer->height);
        if (layer->tiles.size() != cells || layer->flags.size() != cells) std::abort();
        const qe::TMXTilesetInfo* atlas = map.getTilesetForLayer(layer);
        for (int y = 0; y < layer->height; ++y) {
            for (int x = 0; x < layer->width; ++x) {
                const uint32_t gid = layer->getGIDAt(x, y);
                const qe::TMXTilesetInfo* owner = map.getTilesetForGID(gid);
                if (owner) owner->getRectForGID(gid);
                if (atlas && atlas->containsGID(gid)) atlas->getRectForGID(gid);
            }
        }
    }
    for (const qe::TMXObjectGroup* group : map.getObjectGroups()) {
        for (const qe::TMXObjectInfo& object : group->objects) map.toMapCoordinates(qe::Vec2(object.x, object.y));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    {
        qe::RefPtr<qe::TMXMapInfo> map =
            qe::TMXMapInfo::createWithXML(std::string(reinterpret_cast<const char*>(data), size), "");
        if (map) walk(*map);
    }
    qe::AutoreleasePool::getInstance()->clear();
    return 0;
}
