/*
 * Sorts the engine's content errors into one fatal line and a queue of notes. The constructor
 * makes heard() the engine's error handler, so reports come in while content loads, and the run
 * loop asks failure() and takeNotes() afterwards.
 */
#include "desktop/ContentWatch.h"

#include <utility>

namespace desktop {

ContentWatch::ContentWatch() {
    qe::setContentErrorHandler([this](const qe::ContentError& error) { heard(error); });
}

ContentWatch::~ContentWatch() { qe::setContentErrorHandler(nullptr); }

std::vector<std::string> ContentWatch::takeNotes() { return std::exchange(_notes, {}); }

std::string ContentWatch::describe(const qe::ContentError& error) {
    std::string reason = error.reason;
    // Loaders log "KIND FILE: what"; the line names the file already.
    const std::string named = error.file + ": ";
    // With file "a.tmx" and reason "TMX a.tmx: bad size" the cut falls after "a.tmx: " and leaves
    // "bad size".
    const size_t at = reason.find(named);
    if (!error.file.empty() && at != std::string::npos) reason = reason.substr(at + named.size());
    if (reason.empty()) reason = "unusable";
    switch (error.kind) {
    case qe::ContentKind::TILE_MAP: return "level " + error.file + " cannot be loaded: " + reason;
    case qe::ContentKind::SPRITE_SHEET: return "sprite sheet " + error.file + " cannot be loaded: " + reason;
    case qe::ContentKind::SPRITE_FRAME: return "sprite frame " + error.file + " is missing: " + reason;
    case qe::ContentKind::PICTURE: break;
    }
    return "picture " + error.file + " is missing or damaged: " + reason;
}

void ContentWatch::heard(const qe::ContentError& error) {
    if (error.kind != qe::ContentKind::PICTURE && error.kind != qe::ContentKind::SPRITE_FRAME) {
        // Later failures are dropped, as they often follow from the first.
        if (_failure.empty()) _failure = describe(error);
        return;
    }
    const bool frame = error.kind == qe::ContentKind::SPRITE_FRAME;
    // After a sheet or level failed, missing frames are its consequence, not news.
    if (frame && !_failure.empty()) return;
    // insert().second is false for a name already noted, so a picture asked for again adds no
    // second line.
    if ((frame ? _framesNamed : _picturesNamed).insert(error.file).second) _notes.push_back(describe(error));
}

} // namespace desktop
