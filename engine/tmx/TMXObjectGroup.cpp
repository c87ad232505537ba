/*
 * Finds objects by linear scan; the pointer returned goes stale if `objects` reallocates.
 */
#include "engine/tmx/TMXObjectGroup.h"

namespace qe {

const TMXObjectInfo* TMXObjectGroup::getObject(const std::string& objectName) const {
    for (const TMXObjectInfo& object : objects) {
        if (object.name == objectName) return &object;
    }
    return nullptr;
}

} // namespace qe
