#pragma once
// A picture of every level of the campaign, for people who would rather
// look than read: one thumbnail strip per level, level 1 at the top, drawn
// from the level files with each world's own tile-set, the markers as
// coloured shapes, a gap between worlds and the level's number beside it.

#include <string>

namespace levelgen {

struct PictureInputs {
    std::string levels;    // folder with level1.tmx .. level100.tmx
    std::string assets;    // the build's resource tree (plain, or masked with `password`)
    std::string password;  // the encrypt-data password; "" when the assets are plain
    std::string out;       // the PNG to write
    int tilePx = 3;        // pixels per tile in the picture
};

// False with a reason in `error` when a level or an atlas is missing or
// unreadable, or the picture cannot be written.
bool drawLevelsPicture(const PictureInputs& in, std::string& error);

} // namespace levelgen
