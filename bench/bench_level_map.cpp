// Loading a level's map with TiledMap::create (the masked file read through
// the file password layer, both game parsers and the engine's map build) for
// every level in the generated assets; reports the largest. Budget: a level
// loads in under 10 ms.
//
// When libtiled is installed, BM_LevelAgainstLibtiled reads levels 1, 50 and
// 95 with both, one after the other in each iteration so that the load on
// the machine falls on both alike: TiledMap::create on the masked file, and
// libtiled's MapReader on the same file unmasked, beside its pictures.
// Budget: a ratio (ours / libtiled's) of at most 0.5.
#include "app/GameConfigure.h"
#include "app/SplashScene.h"
#include "data/FilePasswordManager.h"
#include "engine/2d/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"
#include "map/TiledMap.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef QB_HAVE_LIBTILED
#include <QGuiApplication>
#include <map.h>
#include <mapreader.h>
#endif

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

#ifdef QB_HAVE_LIBTILED

namespace fs = std::filesystem;

// A folder holding the level unmasked, where its picture paths resolve as
// the game's search paths resolve them.
std::string plainCopy(const std::string& level) {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "quimbarra_bench_tiled_XXXXXX").string();
        if (!mkdtemp(&pattern[0])) return fs::path();
        const fs::path images = fs::absolute(fs::path(QB_ASSETS_DIR) / "images");
        std::error_code error;
        fs::create_directory_symlink(images, fs::path(pattern) / "images", error);
        for (const auto& entry : fs::directory_iterator(images, error))
            fs::create_symlink(entry.path(), fs::path(pattern) / entry.path().filename(), error);
        return fs::path(pattern);
    }();
    if (dir.empty()) return std::string();
    const qe::Data bytes = qe::FileUtils::getInstance()->getDataFromFile(level);
    const fs::path out = dir / fs::path(level).filename();
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.getBytes()), static_cast<std::streamsize>(bytes.getSize()));
    return out.string();
}

void BM_LevelAgainstLibtiled(benchmark::State& state) {
    setUp();
    static int argc = 1;
    static char name[] = "bench_level_map";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    const std::string level = "tmx/level" + std::to_string(state.range(0)) + ".tmx";
    if (!qe::FileUtils::getInstance()->isFileExist(level)) {
        state.SkipWithError(("no " + level + " in the assets").c_str());
        return;
    }
    const QString plain = QString::fromStdString(plainCopy(level));
    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(TiledMap::create(level));
        qe::AutoreleasePool::getInstance()->clear();
        Clock::time_point middle = Clock::now();
        Tiled::MapReader reader;
        std::unique_ptr<Tiled::Map> map = reader.readMap(plain);
        benchmark::DoNotOptimize(map.get());
        if (!map) {
            state.SkipWithError(("libtiled cannot read " + plain.toStdString()).c_str());
            return;
        }
        Clock::time_point end = Clock::now();
        ours += std::chrono::duration<double, std::milli>(middle - start).count();
        theirs += std::chrono::duration<double, std::milli>(end - middle).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["libtiled_ms"] = theirs / n;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.SetLabel(level);
}
BENCHMARK(BM_LevelAgainstLibtiled)->Arg(1)->Arg(50)->Arg(95)->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
