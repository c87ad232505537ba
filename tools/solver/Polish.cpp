#include "tools/solver/Polish.h"

#include "tools/solver/Search.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace solver {

namespace {

using desktop::PadState;

constexpr PadState kMoved[] = {desktop::PAD_LEFT, desktop::PAD_RIGHT, desktop::PAD_JUMP, desktop::PAD_FIRE};
constexpr int kButtons = 4;

// The run as the presses of each moved button, [press, release) in frames,
// and the other buttons frame by frame.
struct Inputs {
    int frames = 0;
    std::vector<PadState> rest;
    std::vector<std::pair<int, int>> presses[kButtons];

    desktop::Replay replayLike(const desktop::Replay& run) const {
        std::vector<PadState> held = rest;
        for (int b = 0; b < kButtons; ++b)
            for (const auto& [press, release] : presses[b])
                for (int f = press; f < release; ++f) held[static_cast<size_t>(f)] |= kMoved[b];
        desktop::ReplayRecorder recorder;
        for (size_t f = 0; f < held.size(); ++f) recorder.record(static_cast<int>(f), held[f]);
        desktop::Replay out = run;
        out.spans = recorder.finish().spans;
        out.hasExpected = false;
        return out;
    }
};

// `room`: frames past the run's end a release may move to; a button still
// held on the last of them is held to the end.
Inputs inputsOf(const desktop::Replay& run, int room) {
    Inputs in;
    in.frames = std::max(run.lastFrame(), run.length) + room;
    in.rest.resize(static_cast<size_t>(in.frames));
    for (int f = 0; f < in.frames; ++f) {
        const PadState held = run.heldAt(f);
        PadState rest = held;
        for (int b = 0; b < kButtons; ++b) {
            rest &= ~kMoved[b];
            if (!(held & kMoved[b])) continue;
            auto& presses = in.presses[b];
            if (presses.empty() || presses.back().second < f)
                presses.emplace_back(f, f + 1);
            else
                presses.back().second = f + 1;
        }
        in.rest[static_cast<size_t>(f)] = rest;
    }
    return in;
}

struct Edge {
    int frame;  // where it was, for the order
    int button;
    size_t press;
    bool release;
};

std::vector<Edge> edgesInOrder(const Inputs& in) {
    std::vector<Edge> edges;
    for (int b = 0; b < kButtons; ++b)
        for (size_t i = 0; i < in.presses[b].size(); ++i) {
            const auto& [press, release] = in.presses[b][i];
            edges.push_back({press, b, i, false});
            if (release < in.frames) edges.push_back({release, b, i, true});
        }
    std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) {
        return std::tie(x.frame, x.button, x.release) < std::tie(y.frame, y.button, y.release);
    });
    return edges;
}

// The frames the edge can be on without its press meeting the button's
// press before or after it (two would merge) or crossing its own release.
std::pair<int, int> boundsOf(const Inputs& in, const Edge& e) {
    const auto& presses = in.presses[e.button];
    const auto& [press, release] = presses[e.press];
    if (!e.release) return {e.press > 0 ? presses[e.press - 1].second + 1 : 0, release - 1};
    return {press + 1, e.press + 1 < presses.size() ? presses[e.press + 1].first - 1 : in.frames - 1};
}

} // namespace

PolishResult polishRun(const desktop::Replay& run, const WinTest& wins, const PolishLimits& limits) {
    PolishResult result;
    Inputs in = inputsOf(run, limits.reach + limits.margin + 1);
    for (const Edge& edge : edgesInOrder(in)) {
        auto& presses = in.presses[edge.button][edge.press];
        int& at = edge.release ? presses.second : presses.first;
        const int original = at;
        const auto [low, high] = boundsOf(in, edge);
        // A frame outside the bounds plays as the bound, as a jittered copy does.
        std::map<int, bool> known{{original, true}};
        auto winsAt = [&](int frame) {
            frame = std::clamp(frame, low, high);
            auto it = known.find(frame);
            if (it != known.end()) return it->second;
            at = frame;
            const bool won = wins(in.replayLike(run));
            at = original;
            ++result.plays;
            return known[frame] = won;
        };
        // -1: loses there; else the frames either way it still wins at, up to the margin.
        auto marginAt = [&](int frame) {
            if (!winsAt(frame)) return -1;
            int m = 0;
            while (m < limits.margin && winsAt(frame - m - 1) && winsAt(frame + m + 1)) ++m;
            return m;
        };
        ++result.inputs;
        int best = original, bestMargin = marginAt(original);
        for (int d = 1; d <= limits.reach && bestMargin < limits.margin; ++d)
            for (int frame : {original - d, original + d}) {
                if (frame < low || frame > high || bestMargin >= limits.margin) continue;
                const int m = marginAt(frame);
                if (m > bestMargin) std::tie(best, bestMargin) = std::make_pair(frame, m);
            }
        at = best;
        if (best != original) ++result.moved;
    }
    result.replay = in.replayLike(run);
    result.ok = true;
    return result;
}

PolishResult polishLevelRun(const desktop::Replay& run, const desktop::LevelRunSetup& setup, bool everyCoin,
                            const PolishLimits& limits) {
    std::string error;
    desktop::RunResult played;
    auto play = [&](const desktop::Replay& replay) {
        error.clear();
        return playInFreshProcess(replay, setup, played, error) && winsLevel(played, everyCoin);
    };
    PolishResult result;
    if (!play(run)) {
        result.error = error.empty() ? "the run does not win: it ends " + desktop::formatRunResult(played) : error;
        return result;
    }
    result = polishRun(run, play, limits);
    if (!play(result.replay)) {
        result.ok = false;
        result.error = "the polished run does not win: " + (error.empty() ? desktop::formatRunResult(played) : error);
        return result;
    }
    result.replay.expect(played);
    return result;
}

} // namespace solver
