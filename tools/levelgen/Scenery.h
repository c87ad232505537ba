#pragma once
// The pictures of the image-collection tile-sets. Their sources are
// sprite-frame names, which are also the paths of the frames cut out as
// files next to the levels when they are opened in Tiled. Sizes are the
// frames' pixels as the asset generator draws them.

#include <string>
#include <vector>

namespace levelgen {

struct SceneryTile {
    int localId;
    std::string frame;
    int w, h;
};

// "enemies": local id k shows what marker 121 + k becomes.
const std::vector<SceneryTile>& enemyPictures();
// "spikes": local id k shows spike 146 + k.
const std::vector<SceneryTile>& spikePictures();
// "decoration": the scenery frames of one world's decoration sheet; the
// local ids name the same scenery in every world (see Scenery kinds).
std::vector<SceneryTile> decorationPictures(int world);

enum class Scenery { Bush, Tree, Rock, Sign, Flowers, Grass, Cloud, Fence, BigRock, Snowman, Crystal, Mushroom };
// The decoration gid of a scenery kind; 0 when the world has no such picture.
int sceneryGid(int world, Scenery kind);
// Width in tiles (rounded up) that the picture covers.
int sceneryWidthTiles(Scenery kind);

} // namespace levelgen
