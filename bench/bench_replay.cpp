// A long replay played back: reading a run of N lines and asking for the
// buttons of every frame, as a headless --replay does. Both stay linear in
// N (a lookup is a binary search); before, each frame scanned every line
// and a million lines took 10.5 s.
#include "desktop/Replay.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One button change every 3 frames, `lines` of them.
std::string longReplay(int lines) {
    std::string text = "level 1\nseed 1\n";
    const char* held[] = {"R", "RJ", "-", "LF"};
    for (int i = 0; i < lines; ++i) text += std::to_string(i * 3) + " " + held[i % 4] + "\n";
    return text;
}

void BM_ReadReplay(benchmark::State& state) {
    const std::string text = longReplay(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        desktop::Replay replay;
        std::string error;
        benchmark::DoNotOptimize(desktop::parseReplay(text, replay, error));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadReplay)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_HoldEveryFrame(benchmark::State& state) {
    desktop::Replay replay;
    std::string error;
    if (!desktop::parseReplay(longReplay(static_cast<int>(state.range(0))), replay, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int frames = replay.lastFrame();
    for (auto _ : state) {
        desktop::PadState all = 0;
        for (int frame = 0; frame < frames; ++frame) all ^= replay.heldAt(frame);
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_HoldEveryFrame)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
