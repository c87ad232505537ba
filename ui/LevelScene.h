#pragma once
// Opens the scene of the level that LevelData names: the world map, the
// pause panel and the result boards start a level only through here. The
// scene itself belongs to the application (app/ sits above ui/), which
// names its maker at start-up.

#include <functional>

namespace qe {
class Scene;
}

class LevelScene {
public:
    using Maker = std::function<qe::Scene*()>;

    static void setMaker(Maker maker);
    // Replaces the running scene with a new level scene, through a fade of
    // `fadeSeconds` when above 0. False, with a line on standard error,
    // when no maker was named or it made no scene.
    static bool open(float fadeSeconds = 0.f);
};
