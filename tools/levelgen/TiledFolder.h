#pragma once
// A folder in which the levels open in the Tiled editor with their
// pictures: plain copies of the level sources, each world's tile-set atlas
// under "world%d/tileset.png", and every picture of the image-collection
// tile-sets cut out of its sprite sheet as a file named by its frame.

#include <string>

namespace levelgen {

struct TiledFolderInputs {
    std::string levels;    // folder with level1.tmx .. level100.tmx
    std::string assets;    // the asset generator's output (plain, or masked with `password`)
    std::string password;  // the encrypt-data password; "" when the assets are plain
    std::string out;
};

// The whole file; false when it cannot be read.
bool readFile(const std::string& path, std::string& out);
// Masked pictures do not start with the PNG signature; unmasks those.
std::string plainPicture(std::string bytes, const std::string& password);

// False with a reason in `error` when an input is missing or unreadable.
bool prepareTiledFolder(const TiledFolderInputs& in, std::string& error);

} // namespace levelgen
