/*
 * Swaps the running scene for one built by a maker that has to be registered through setMaker
 * beforehand; when no scene can be made, the running one stays in place.
 */
#include "ui/LevelScene.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Transition.h"

#include <cstdio>
#include <utility>

namespace {

LevelScene::Maker& maker() {
    // Built on first use, so setMaker may run as early as static initialisation.
    static LevelScene::Maker instance;
    return instance;
}

} // namespace

void LevelScene::setMaker(Maker made) { maker() = std::move(made); }

bool LevelScene::open(float fadeSeconds) {
    qe::Scene* scene = maker() ? maker()() : nullptr;
    if (!scene) {
        std::fprintf(stderr, "quimbarra: cannot open the level: %s\n",
                     maker() ? "its scene could not be made" : "no maker for its scene was named");
        return false;
    }
    qe::Director* director = qe::Director::getInstance();
    if (fadeSeconds > 0.f)
        director->replaceScene(qe::TransitionFade::create(fadeSeconds, scene));
    else
        director->replaceScene(scene);
    return true;
}
