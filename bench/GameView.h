#pragma once
// What a benchmark running game scenes sets up first, as the program does:
// an offscreen view at the design resolution and content scale of the game,
// and the build's resource tree with the game's search paths.

#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"

#include <string>

namespace bench {

inline void useGameViewAndResources(int width, int height, const std::string& assets) {
    qe::Director* director = qe::Director::getInstance();
    qe::RenderView* view = qe::RenderView::createOffscreen(width, height);
    view->setDesignResolutionSize(480.f, 320.f, qe::ResolutionPolicy::FIXED_HEIGHT);
    director->setRenderView(view);
    director->setContentScaleFactor(2.f);
    qe::FileUtils* files = qe::FileUtils::getInstance();
    files->setResourceRoot(assets);
    files->setSearchPaths({"Resources", "particles", "datas", "fonts", "images", "scenes", "objects", "sounds",
                           "gamedatas", "tmx"});
}

} // namespace bench
