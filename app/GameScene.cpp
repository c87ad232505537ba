#include "app/GameScene.h"

#include "level/GameLayer.h"
#include "toolkit/SoundManager.h"

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    return qe::createWith(scene, scene->init());
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    addChild(GameLayer::create());
    SoundManager* sound = SoundManager::getInstance();
    sound->stopBackgroundMusic();
    if (sound->isBackgroundMusicEnabled()) sound->playBackgroundMusic("game_music.mp3", true);
    return true;
}
