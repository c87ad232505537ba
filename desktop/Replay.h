#pragma once
// What the player held, frame by frame, for one level attempt: written by
// the window version with --record (keys and controllers; the mouse and the
// touch screen are refused in the level while recording), played back
// headless or in the window with --replay.
//
// Frames count from the first frame of play (the frame on which the level
// loop starts, after the level-start banner), 0 first. The text form:
//
//   # comment lines and blank lines are ignored
//   level 12           optional: the level the replay was made on (1 to 100)
//   map path/to.tmx    optional: a map file played instead of a level
//   seed 7             optional: the level's random seed (default 1)
//   size 1280x720      optional: the view in pixels it was made at (what is in
//                      view decides what moves); without it, the program's
//                      default 960x640, whose design view the solver's
//                      480x320 shows too
//   0 R                from frame 0 on, right is held
//   40 RJ              from frame 40 on, right and jump
//   52 R
//   300 -              from frame 300 on, nothing
//   end 420            optional: the replay's length in frames
//   expect completed coins 4/19 lives 3 time 56 frames 234
//                      optional: how the run ends, as the result line says
//
// Each line "FRAME BUTTONS" holds its buttons until the next line's frame;
// frames must grow. Buttons are the letters of PadButtons.h: L left,
// R right, J jump, F fire (throw), P pause (continue on the pause panel),
// C close (the tutorial picture's close button), "-" none.

#include "desktop/PadButtons.h"

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// How a level attempt ended, in the words of the program's result line.
struct RunResult {
    std::string outcome = "running";  // completed, died, time-up or running
    int coins = 0;
    int totalCoins = 0;
    int lives = 0;
    int timeLeft = 0;  // seconds
    int frames = 0;    // frames of play

    bool operator==(const RunResult& other) const;
    bool operator!=(const RunResult& other) const { return !(*this == other); }
};
// "completed coins 4/19 lives 3 time 56 frames 234".
std::string formatRunResult(const RunResult& result);
// False unless the text is exactly that form with a known outcome.
[[nodiscard]] bool parseRunResult(const std::string& text, RunResult& out);

struct Replay {
    struct Span {
        int frame = 0;  // first frame of the span
        PadState held = 0;
    };

    int level = 0;  // 0: not recorded
    std::string map;
    uint32_t seed = 1;
    int width = 0;  // the view it was made at; 0 x 0: not recorded
    int height = 0;
    std::vector<Span> spans;  // frames strictly growing
    int length = 0;           // 0: up to the last span's start
    bool hasExpected = false;
    RunResult expected;  // what playing it gives, when hasExpected
    // Written after the format's own comment line, each as "# text"; not read back.
    std::vector<std::string> comments;

    // The buttons held on `frame`; nothing before the first span. A binary
    // search: a run of a million lines stays linear as it plays.
    PadState heldAt(int frame) const;
    bool hasSize() const { return width > 0 && height > 0; }
    // The last frame the replay says anything about, plus one.
    int lastFrame() const;
    // Records what playing it gave: its expected result, and its length.
    void expect(const RunResult& played);
};

// False with a reason naming the line when the text is not a replay.
[[nodiscard]] bool parseReplay(const std::string& text, Replay& out, std::string& error);
[[nodiscard]] bool loadReplay(const std::string& path, Replay& out, std::string& error);
std::string formatReplay(const Replay& replay);
[[nodiscard]] bool saveReplay(const std::string& path, const Replay& replay);

// Builds a replay frame by frame, keeping only the changes.
class ReplayRecorder {
public:
    void record(int frame, PadState held);
    // The replay so far, with its length set to the frames recorded.
    Replay finish() const;
    Replay& header() { return _replay; }

private:
    Replay _replay;
    int _frames = 0;
};

} // namespace desktop
