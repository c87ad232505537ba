// Peak resident memory while levels are played, and the CPU the start-up
// preload costs. Each level runs in a child process of its own (a peak only
// grows), from the splash with its preload to the end of the level's
// committed winning run; the child reports VmHWM from /proc/self/status.
//
//   bench_memory [--draw] [--preload] [LEVEL ...]     (levels 1, 50, 95 by default)
//
// --draw draws every frame, as a player sees the level (a headless replay
// otherwise draws none); --preload also prints the CPU time of the splash's
// preload steps, measured in a fresh process.

#include "app/SplashScene.h"
#include "desktop/DesktopApp.h"
#include "desktop/LevelRun.h"
#include "desktop/Replay.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// kB, or -1 when the line is missing.
long statusField(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string scratchFolder(const char* what) {
    std::string folder = (std::filesystem::temp_directory_path() / ("bench_memory_" + std::string(what) + "_" +
                                                                     std::to_string(getpid())))
                             .string();
    std::filesystem::create_directories(folder);
    return folder;
}

bool readRun(int level, desktop::Replay& replay) {
    const std::string replayFile = std::string(QB_RUNS_DIR) + "/level" + std::to_string(level) + ".replay";
    std::string error;
    if (desktop::loadReplay(replayFile, replay, error)) return true;
    std::fprintf(stderr, "bench_memory: %s\n", error.c_str());
    return false;
}

// A level run at the desktop program's default view, in a fresh save folder.
desktop::Options runOptions(const desktop::Replay& replay, const std::string& data) {
    desktop::prepareGame(QB_ASSETS_DIR, data, true);
    desktop::LevelRunSetup setup;
    setup.assetsDir = QB_ASSETS_DIR;
    setup.dataDir = data;
    desktop::Options options = desktop::levelRunOptions(replay, setup);
    options.width = 960;
    options.height = 640;
    return options;
}

// In the child: the level's run, then its line. 0 when it ran.
int playLevel(int level, bool draw) {
    desktop::Replay replay;
    if (!readRun(level, replay)) return 2;
    const std::string data = scratchFolder("data");
    desktop::Options options = runOptions(replay, data);
    const std::string shot = data + "/last.png";
    if (draw) options.screenshot = shot;  // a run with a picture draws every frame
    desktop::HeadlessReport report;
    {
        desktop::GameStart game(options.level, options.map);
        report = desktop::runHeadlessReport(options, game.launcher(), &replay);
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    if (report.status != 0 || report.result.empty()) {
        std::fprintf(stderr, "bench_memory: level %d did not run: %s\n", level, report.error.c_str());
        return 1;
    }
    std::printf("level %3d%s: peak resident %6.1f MB (VmHWM %ld kB), %s\n", level, draw ? " drawn" : "",
                static_cast<double>(statusField("VmHWM")) / 1024.0, statusField("VmHWM"), report.result.c_str());
    return 0;
}

// In the child: the splash's three preload steps on a fresh process, once
// the application has launched (search paths, view) and before its splash
// runs them itself.
int measurePreload() {
    desktop::Replay replay;
    if (!readRun(1, replay)) return 2;
    const std::string data = scratchFolder("preload");
    desktop::Options options = runOptions(replay, data);
    options.frames = 1;
    options.untilEnd = false;
    desktop::GameStart game(options.level, options.map);
    desktop::HeadlessReport launched = desktop::runHeadlessReport(options, game.launcher(), &replay);
    if (launched.status != 0) {
        std::fprintf(stderr, "bench_memory: the game did not start: %s\n", launched.error.c_str());
        return 1;
    }
    SplashScene* splash = SplashScene::create(nullptr);
    if (!splash) {
        std::fprintf(stderr, "bench_memory: the splash scene cannot be made\n");
        return 1;
    }
    const long before = statusField("VmHWM");
    const double start = processCpuMs();
    splash->doCustomPreloader();
    splash->preloadSoundAndMusic();
    splash->cacheSpriteFrames();
    const double cpu = processCpuMs() - start;
    std::printf("preload: %.1f ms CPU, peak resident %.1f MB (%.1f MB before it)\n", cpu,
                static_cast<double>(statusField("VmHWM")) / 1024.0, static_cast<double>(before) / 1024.0);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return 0;
}

template <typename Work>
int inChild(Work work) {
    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) {
        std::perror("bench_memory: fork");
        return 1;
    }
    if (child == 0) {
        int code = work();
        std::fflush(stdout);
        std::_Exit(code);
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv) {
    bool draw = false;
    bool preload = false;
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        char* end = nullptr;
        long level = std::strtol(arg.c_str(), &end, 10);
        if (arg == "--draw") {
            draw = true;
        } else if (arg == "--preload") {
            preload = true;
        } else if (!arg.empty() && *end == '\0' && level >= 1 && level <= 100) {
            levels.push_back(static_cast<int>(level));
        } else {
            std::fprintf(stderr, "bench_memory: '%s' is not --draw, --preload or a level from 1 to 100\n", argv[i]);
            return 2;
        }
    }
    if (levels.empty()) levels = {1, 50, 95};
    int failures = 0;
    if (preload && inChild(measurePreload) != 0) ++failures;
    for (int level : levels) {
        if (inChild([level, draw] { return playLevel(level, draw); }) != 0) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
