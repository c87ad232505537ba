#pragma once
// The desktop program's own scene while the game's scenes are not there:
// sprites moving with actions and a button that reacts to touches, all drawn
// from pictures made in code so it needs no asset files.

namespace qe {
class Scene;
}

namespace desktop {

qe::Scene* createDemoScene();

} // namespace desktop
