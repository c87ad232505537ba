/*
 * Sets up the game's process-wide state and plays a replay's level headless. A run empties its
 * save folder, derives its options, prepares paths, audio and services, and only then builds the
 * application object, whose launch goes to the headless runner as a callback. The stepwise start
 * and the full replay share this preparation, so both begin from the same conditions.
 */
#include "desktop/LevelRun.h"

#include "app/AppDelegate.h"
#include "app/SplashScene.h"
#include "data/UserData.h"
#include "engine/platform/EngineServices.h"
#include "engine/platform/FileUtils.h"
#include "level/GameLayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace desktop {

namespace {

// The design view itself: the program's default window shows the same
// design area at twice the pixels.
constexpr int kRunWidth = 480;
constexpr int kRunHeight = 320;
const char* const kResultPrefix = "result: ";

// The folder must be emptied before prepareGame points the saves at it. When that fails, options
// stays as it was and nothing of the game has been set up.
bool prepareLevelRun(const Replay& replay, const LevelRunSetup& setup, Options& options, std::string& error) {
    if (!freshSaveFolder(setup.dataDir)) {
        error = "cannot make the save folder " + setup.dataDir;
        return false;
    }
    options = levelRunOptions(replay, setup);
    prepareGame(options.assetsDir, options.dataDir, true);
    return true;
}

} // namespace

// The last argument of setenv, 0, keeps an SDL_AUDIODRIVER that is already in the environment, so
// a caller can still pick another driver.
void prepareGame(const std::string& assetsDir, const std::string& dataDir, bool headless) {
    // Headless runs have no sound card to talk to; the same audio code runs on SDL's dummy driver.
    if (headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    qe::FileUtils* files = qe::FileUtils::getInstance();
    // Before the application object exists: its configuration is read from the resources.
    files->setResourceRoot(assetsDir);
    if (!dataDir.empty()) files->setWritablePath(dataDir);
    UserData::setSaveFailureHook(
        [](const std::string& message) { std::fprintf(stderr, "quimbarra: %s\n", message.c_str()); });
    qe::installEngineServices();
}

// Deletes everything under dataDir. A folder that does not exist yet is no error for remove_all,
// and the error_code overloads report a failure here instead of throwing.
bool freshSaveFolder(const std::string& dataDir) {
    std::error_code error;
    std::filesystem::remove_all(dataDir, error);
    std::filesystem::create_directories(dataDir, error);
    return !error && std::filesystem::is_directory(dataDir);
}

GameStart::GameStart(int level, const std::string& map) : _app(std::make_unique<AppDelegate>()) {
    _app->initGLContextAttrs();
    if (level == 0 && !map.empty()) level = 1;
    SplashScene::setFirstLevel(level);
    GameLayer::setMapFileOverride(map);
}

GameStart::~GameStart() = default;

Launcher GameStart::launcher() {
    // The callback captures `this`, so the GameStart has to live as long as the callback may be
    // called.
    return [this] { return _app->applicationDidFinishLaunching(); };
}

Options levelRunOptions(const Replay& replay, const LevelRunSetup& setup) {
    Options options;
    options.headless = true;
    options.untilEnd = true;
    options.frames = setup.frameLimit;
    options.framesGiven = true;
    // The view it was made at, or the design view the solver's runs were made at.
    options.width = replay.hasSize() ? replay.width : kRunWidth;
    options.height = replay.hasSize() ? replay.height : kRunHeight;
    options.level = replay.level;
    options.map = replay.map;
    options.seed = replay.seed;
    options.assetsDir = setup.assetsDir;
    options.dataDir = setup.dataDir;
    return options;
}

int startLevelRun(HeadlessSession& session, std::unique_ptr<GameStart>& game, const Replay& replay,
                  const LevelRunSetup& setup, std::string& error) {
    Options options;
    if (!prepareLevelRun(replay, setup, options, error)) return 1;
    game = std::make_unique<GameStart>(options.level, options.map);
    return session.start(options, game->launcher(), error);
}

bool playReplay(const Replay& replay, const LevelRunSetup& setup, RunResult& result, std::string& error,
                const FrameObserver& observer) {
    Options options;
    if (!prepareLevelRun(replay, setup, options, error)) return false;
    GameStart game(options.level, options.map);
    HeadlessReport report = runHeadlessReport(options, game.launcher(), &replay, observer);
    if (report.status != 0) {
        error = report.error;
        return false;
    }
    const std::string prefix = kResultPrefix;
    // An empty or foreign line fails the comparison, so substr runs only when the 8 characters of
    // the prefix are there to cut off.
    if (report.result.compare(0, prefix.size(), prefix) != 0 ||
        !parseRunResult(report.result.substr(prefix.size()), result)) {
        error = "no level came on screen";
        return false;
    }
    return true;
}

} // namespace desktop
