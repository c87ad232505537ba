/*
 * Builds the playing scene: connects tutorial signs to their pop-up, adds the game layer and
 * restarts the music.
 */
#include "app/GameScene.h"

#include "actors/TutorialPointSprite.h"
#include "level/GameLayer.h"
#include "toolkit/SoundManager.h"
#include "ui/TutorialPopUp.h"

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    return qe::createWith(scene, scene->init());
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    TutorialPointSprite::setPopUpMaker([]() -> qe::Node* { return TutorialPopUp::show(); });
    addChild(GameLayer::create());
    SoundManager* sound = SoundManager::getInstance();
    // Stops unconditionally, so a track from an earlier scene ends even when music is switched
    // off.
    sound->stopBackgroundMusic();
    if (sound->isBackgroundMusicEnabled()) sound->playBackgroundMusic("game_music.mp3", true);
    return true;
}
