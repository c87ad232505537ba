// The level in play on the densest level at hand: one fixed level step
// (gameUpdate: culling, actor updates, the hero's physics, HUD, level time)
// and one whole frame (the steps of a 1/60 s frame, the camera, drawing the
// scene to the game's 960x640 offscreen surface). Goals: a step under
// 0.1 ms, a frame under 4 ms of the 16.7 ms a 60 Hz frame has. The hero
// runs right, jumping now and then, and starts again near the left end
// when he gets far to the right, or from the check point after a fall.
// Only the step or the frame is timed (the Time column): the steering and
// the start-overs between them are not. After the frames the scene is
// drawn once with the renderer's direct copies and once through SDL: the
// pixels must agree.
//
// The densest level is the one of tmx/level1..100.tmx in the resources with
// the most markers and items; without those, the dense level of the play
// test fixtures.
#include "app/SplashScene.h"
#include "bench/GameView.h"
#include "actors/Enemy.h"
#include "actors/Platform.h"
#include "actors/Player.h"
#include "actors/StaticEnemy.h"
#include "actors/StaticItemSprite.h"
#include "data/FilePasswordManager.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"
#include "engine/renderer/Renderer.h"
#include "level/GameLayer.h"
#include "level/LevelData.h"
#include "map/TiledLayer.h"
#include "map/TiledMap.h"
#include "ui/GameOverNode.h"
#include "ui/HUDNode.h"
#include "toolkit/GameRandom.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.f / 60.f;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr int kFrameWidth = 960;
constexpr int kFrameHeight = 640;
constexpr int kStartFrames = 200;       // the splash-free start: banner shown and gone
constexpr int kJumpEverySteps = 90;     // a jump now and then, held for a third of a second
constexpr int kJumpHeldSteps = 20;
constexpr float kRestartShareOfMap = 0.85f;

struct Level {
    std::string file;
    size_t things = 0;
};

size_t countThings(TiledMap* map) {
    size_t things = map->getProps().size();
    if (TiledLayer* items = map->getItemsLayer()) {
        const qe::Size size = items->getLayerSize();
        for (int x = 0; x < static_cast<int>(size.width); ++x)
            for (int y = 0; y < static_cast<int>(size.height); ++y)
                if (items->getTileGIDAt(qe::Vec2(float(x), float(y))) != 0) ++things;
    }
    return things;
}

Level densestLevel() {
    Level best;
    qe::setLogSink([](const std::string&) {});
    for (int n = 1; n <= 100; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "tmx/level%d.tmx", n);
        if (!qe::FileUtils::getInstance()->isFileExist(name)) continue;
        if (TiledMap* map = TiledMap::create(name)) {
            size_t things = countThings(map);
            if (things > best.things) best = {name, things};
        }
    }
    qe::setLogSink(nullptr);
    if (best.file.empty()) best.file = std::string(QB_FIXTURE_LEVELS) + "/dense.tmx";
    return best;
}

// The game's resources and view as the program sets them up, and the level
// running with its loop started.
// Steps a dying hero may take before the game-over step (two seconds of fall and more).
constexpr int kDeathSteps = 600;

class LevelRun {
public:
    LevelRun() {
        qe::Director* director = qe::Director::getInstance();
        bench::useGameViewAndResources(kFrameWidth, kFrameHeight, QB_ASSETS_DIR);
        qe::FileUtils* files = qe::FileUtils::getInstance();
        const std::string data = (std::filesystem::temp_directory_path() / "quimbarra-bench").string();
        std::filesystem::create_directories(data);
        files->setWritablePath(data);
        FilePasswordManager::installReadHook();
        SplashScene* splash = SplashScene::create(nullptr);
        splash->doCustomPreloader();
        splash->cacheSpriteFrames();
        GameRandom::setSeed(1);
        level = densestLevel();
        LevelData::getInstance()->reset(1, 1);
        GameLayer::setMapFileOverride(level.file);
        qe::Scene* scene = qe::Scene::create();
        layer = GameLayer::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        for (int i = 0; i < kStartFrames; ++i) director->mainLoop(kStep);
        layer->onButtonRightEvent(true);
    }
    ~LevelRun() { qe::Director::getInstance()->end(); }

    // The buttons a player would press this step; true when the run had to
    // start over. The level is in play afterwards unless playing() says not.
    bool steer() {
        Player* hero = layer->getPlayer();
        if (!hero) return false;
        if (!playing()) {
            // A fall or a hazard ended the run: let the death play out (its
            // jump is an action, so whole frames, left undrawn as nobody
            // times them), then go on from the check point as the game-over
            // panel's retry does, closing the panel: left open, every fall
            // would add a full-screen dimmed panel to all later frames.
            qe::Director* director = qe::Director::getInstance();
            director->setDrawing(false);
            for (int i = 0; i < kDeathSteps && layer->getPlayState() != GameLayer::PlayState::GAME_OVER; ++i)
                director->mainLoop(kStep);
            director->setDrawing(true);
            while (qe::Node* panel = layer->getChildByName(GameOverNode::kName)) panel->removeFromParentAndCleanup(true);
            LevelData* data = LevelData::getInstance();
            if (data->lives < 1) data->lives = 1;
            if (hero->lives < 1) hero->lives = 1;  // a hero without lives takes no steps
            data->loadDataAtCheckLastPoint();
            layer->revive();
            if (HUDNode* hud = layer->getHud()) hud->timeLeft = static_cast<float>(data->levelTime);
            ++restarts;
            return true;
        }
        ++steps;
        if (steps % kJumpEverySteps == 0) layer->onButtonJumpTouched();
        if (steps % kJumpEverySteps == kJumpHeldSteps) layer->onButtonJumpReleased();
        if (hero->position.x < kRestartShareOfMap * layer->getTiledMap()->getMapWidth()) return false;
        hero->position.x = layer->getTiledMap()->getTileWidth() * 3.f;
        hero->syncPosition();
        // Millions of steps outlast any level time: the clock starts again too.
        if (HUDNode* hud = layer->getHud()) hud->timeLeft = static_cast<float>(LevelData::getInstance()->levelTime);
        ++restarts;
        return true;
    }
    bool playing() const {
        return layer->getPlayer() && !layer->getPlayer()->dead && layer->getPlayState() == GameLayer::PlayState::PLAYING;
    }

    Level level;
    GameLayer* layer = nullptr;
    long steps = 0;
    long restarts = 0;
};

std::unique_ptr<LevelRun> gRun;

LevelRun& run() {
    if (!gRun) gRun = std::make_unique<LevelRun>();
    return *gRun;
}

using Clock = std::chrono::steady_clock;

// Times one call as the iteration's time; returns its milliseconds.
template <typename F>
double timeIteration(benchmark::State& state, F&& call) {
    const Clock::time_point start = Clock::now();
    call();
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    return took.count() * 1000.0;
}

// Steers before a timed step; false, with the benchmark stopped, when the
// level could not be brought back into play.
bool steerIntoPlay(benchmark::State& state, LevelRun& level, bool catchUpCamera) {
    const bool restarted = level.steer();
    if (!level.playing()) {
        state.SkipWithError("the level could not be brought back into play");
        return false;
    }
    if (restarted && catchUpCamera) level.layer->update(0.f);  // let the camera catch up with the restart
    return true;
}

// `restartsBefore`: the run's count when this benchmark began.
void report(benchmark::State& state, const LevelRun& level, double totalMs, long restartsBefore) {
    state.SetLabel(level.level.file);
    const double perIteration = state.iterations() ? totalMs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["share_of_16.7ms_%"] = 100.0 * perIteration / kFrameBudgetMs;
    state.counters["restarts"] = static_cast<double>(level.restarts - restartsBefore);
}

// Enough steps for a steady figure; a time limit would also count the
// untimed start-overs, which cost far more than the steps.
constexpr int kStepIterations = 30000;

void BM_GameUpdateStep(benchmark::State& state) {
    LevelRun& level = run();
    const long restartsBefore = level.restarts;
    double totalMs = 0.0;
    for (auto _ : state) {
        if (!steerIntoPlay(state, level, true)) break;
        totalMs += timeIteration(state, [&] { level.layer->gameUpdate(kStep); });
    }
    report(state, level, totalMs, restartsBefore);
}
BENCHMARK(BM_GameUpdateStep)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kStepIterations);

// Every actor of the level counted as in view, so each step culls, updates
// and touch-tests all of them: the most a step of this level can cost.
template <typename T>
size_t activateAll(const qe::Vector<T*>& actors) {
    for (T* actor : actors) actor->alwaysActive = true;
    return actors.size();
}

void BM_GameUpdateStepEveryActorActive(benchmark::State& state) {
    LevelRun& level = run();
    GameLayer* layer = level.layer;
    const size_t actors = activateAll(layer->getEnemies()) + activateAll(layer->getStaticEnemies()) +
                          activateAll(layer->getPlatforms()) + activateAll(layer->getStaticItems());
    const long restartsBefore = level.restarts;
    double totalMs = 0.0;
    for (auto _ : state) {
        if (!steerIntoPlay(state, level, true)) break;
        totalMs += timeIteration(state, [&] { layer->gameUpdate(kStep); });
    }
    report(state, level, totalMs, restartsBefore);
    state.counters["actors"] = static_cast<double>(actors);
}
BENCHMARK(BM_GameUpdateStepEveryActorActive)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kStepIterations);

// Share of the frame's pixels where the renderer's direct copies and SDL
// drawing the same list disagree, on the level's own pictures.
double shareDifferingFromSDL() {
    qe::Director* director = qe::Director::getInstance();
    qe::Renderer* renderer = director->getRenderer();
    qe::RenderView* view = director->getRenderView();
    std::vector<uint8_t> frames[2];
    int width = 0, height = 0;
    for (int pass = 0; pass < 2; ++pass) {
        renderer->setDirectCopies(pass == 0);
        renderer->beginFrame();
        director->getRunningScene()->visit(renderer, qe::AffineTransform::IDENTITY, false);
        renderer->render(view);
        if (!view->readPixels(frames[pass], width, height)) frames[pass].clear();  // counted as all differing
    }
    renderer->setDirectCopies(true);
    size_t differing = 0;
    for (size_t i = 0; i + 3 < frames[0].size(); i += 4)
        differing += !std::equal(&frames[0][i], &frames[0][i] + 4, &frames[1][i]);
    return frames[0].empty() ? 1.0 : static_cast<double>(differing) / static_cast<double>(frames[0].size() / 4);
}

void BM_WholeFrame(benchmark::State& state) {
    LevelRun& level = run();
    qe::Director* director = qe::Director::getInstance();
    const long restartsBefore = level.restarts;
    double totalMs = 0.0;
    for (auto _ : state) {
        if (!steerIntoPlay(state, level, false)) break;
        totalMs += timeIteration(state, [&] { director->mainLoop(kStep); });
    }
    report(state, level, totalMs, restartsBefore);
    const double differing = shareDifferingFromSDL();
    state.counters["pixels_differing_from_SDL_%"] = 100.0 * differing;
    if (differing > 0.0) state.SkipWithError("the direct copies drew other pixels than SDL");
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gRun.reset();  // the level goes before the engine's singletons
    return 0;
}
