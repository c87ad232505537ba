// The main thread's cost of one analytics event: the counter change, the
// counters queued for writing, and the progression event formatted as a JSON
// line and queued; the disk writes happen on the writer's thread and are
// not counted. Budget: well under 0.05 ms per event.
#include "engine/platform/FileUtils.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/GameAnalytics.h"
#include "platform/GameEventLogs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string makeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quimbarra_bench_analytics_XXXXXX").string();
    return mkdtemp(&pattern[0]) ? pattern : std::string();
}

GameEventLogs* prepared() {
    static const std::string dir = makeDirectory();
    static GameAnalytics::JsonLinesSdk sdk(dir + "/gameanalytics.jsonl");
    qe::FileUtils::getInstance()->setWritablePath(dir);
    GameAnalytics::setSdk(&sdk);
    GameEventLogs::getInstance()->init();
    return GameEventLogs::getInstance();
}

// A counted event: the level's play count changes and the counters are queued.
void BM_BeginLevel(benchmark::State& state) {
    GameEventLogs* logs = prepared();
    int stage = 0;
    for (auto _ : state) logs->beginLevel(stage++ % 100 + 1);
    BackgroundFileWriter::getInstance()->flush();
}
BENCHMARK(BM_BeginLevel)->Unit(benchmark::kMicrosecond);

// An event without counters.
void BM_EnterPause(benchmark::State& state) {
    GameEventLogs* logs = prepared();
    for (auto _ : state) logs->enterPause();
    BackgroundFileWriter::getInstance()->flush();
}
BENCHMARK(BM_EnterPause)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
