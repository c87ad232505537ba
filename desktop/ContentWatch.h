#pragma once
// What the desktop program says about content the engine could not use
// (engine/platform/ContentErrors.h): a level or a sprite sheet that fails
// to load ends the run, and the first such failure is the line to print; a
// missing or damaged picture, and a sprite frame no sheet holds, are noted
// once per name and the run goes on.

#include "engine/platform/ContentErrors.h"

#include <set>
#include <string>
#include <vector>

namespace desktop {

class ContentWatch {
public:
    // Listens from construction (one watch at a time) until destruction.
    ContentWatch();
    ~ContentWatch();
    ContentWatch(const ContentWatch&) = delete;
    ContentWatch& operator=(const ContentWatch&) = delete;

    // "level FILE cannot be loaded: REASON"; empty while nothing fatal failed.
    const std::string& failure() const { return _failure; }
    // The picture and frame lines not handed out yet, each name once.
    std::vector<std::string> takeNotes();

    // The line for one report, its reason without the loader's own
    // "FILE: " prefix.
    static std::string describe(const qe::ContentError& error);

private:
    void heard(const qe::ContentError& error);

    std::string _failure;
    std::set<std::string> _picturesNamed;
    std::set<std::string> _framesNamed;
    std::vector<std::string> _notes;
};

} // namespace desktop
