// Loading a level's map with TiledMap::create (the masked file read through
// the file password layer, both game parsers and the engine's map build) for
// every level in the generated assets; reports the largest. Budget: a level
// loads in under 10 ms.
#include "app/GameConfigure.h"
#include "app/SplashScene.h"
#include "data/FilePasswordManager.h"
#include "engine/2d/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"
#include "map/TiledMap.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#ifndef QB_ASSETS_DIR
#define QB_ASSETS_DIR "assets"
#endif

namespace {

const char* const kSearchPaths[] = {"images", "sounds", "tmx"};

std::vector<std::string> levelsOnDisk() {
    std::vector<std::string> levels;
    for (int n = 1; n <= 100; ++n) {
        std::string name = "tmx/level" + std::to_string(n) + ".tmx";
        if (qe::FileUtils::getInstance()->isFileExist(name)) levels.push_back(name);
    }
    return levels;
}

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    qe::FileUtils* files = qe::FileUtils::getInstance();
    files->setResourceRoot(QB_ASSETS_DIR);
    files->setSearchPaths(std::vector<std::string>(std::begin(kSearchPaths), std::end(kSearchPaths)));
    qe::Director* director = qe::Director::getInstance();
    director->setRenderView(qe::RenderView::createOffscreen(960, 640));
    director->setContentScaleFactor(2.f);
    FilePasswordManager::installReadHook();
    // Registers every masked file exactly as start-up does.
    SplashScene* splash = SplashScene::create(nullptr);
    if (splash) splash->doCustomPreloader();
}

// The level whose file is largest: the densest map.
std::string largestLevel() {
    std::string best;
    size_t bestSize = 0;
    for (const std::string& name : levelsOnDisk()) {
        size_t size = qe::FileUtils::getInstance()->getDataFromFile(name).getSize();
        if (size > bestSize) {
            bestSize = size;
            best = name;
        }
    }
    return best;
}

void BM_LoadLargestLevel(benchmark::State& state) {
    setUp();
    const std::string level = largestLevel();
    if (level.empty()) {
        state.SkipWithError("no tmx/level*.tmx in the assets");
        return;
    }
    state.SetLabel(level);
    for (auto _ : state) {
        TiledMap* map = TiledMap::create(level);
        benchmark::DoNotOptimize(map);
        qe::AutoreleasePool::getInstance()->clear();
    }
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

void BM_LoadEveryLevel(benchmark::State& state) {
    setUp();
    const std::vector<std::string> levels = levelsOnDisk();
    if (levels.empty()) {
        state.SkipWithError("no tmx/level*.tmx in the assets");
        return;
    }
    for (auto _ : state) {
        for (const std::string& level : levels) benchmark::DoNotOptimize(TiledMap::create(level));
        qe::AutoreleasePool::getInstance()->clear();
    }
    state.counters["levels"] = static_cast<double>(levels.size());
}
BENCHMARK(BM_LoadEveryLevel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
