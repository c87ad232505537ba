/*
 * Keeps the splash picture up while services, file passwords, sounds and settings are made ready,
 * then fades to the title or to a level chosen beforehand. onEnter only sets a timer; the timer
 * runs startInit, which does the whole sequence in one call and ends by asking the director for
 * the next scene. The order inside it matters, because a masked file needs its password registered
 * before it is read. The chosen level is kept outside the scene, so it can be set before any
 * splash exists.
 */
#include "app/SplashScene.h"

#include "app/GameConfigure.h"
#include "app/GameScene.h"
#include "app/StageNumbers.h"
#include "app/TitleScene.h"
#include "data/FilePasswordManager.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Transition.h"
#include "engine/platform/Device.h"
#include "level/LevelData.h"
#include "platform/AdvertisingServices.h"
#include "platform/GameAnalytics.h"
#include "platform/GameEventLogs.h"
#include "platform/HotUpdateHelper.h"
#include "platform/Native.h"
#include "platform/RateHelper.h"
#include "toolkit/SoundManager.h"
#include "ui/BuyGemsShop.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr float kStartDelay = 1.0f;
constexpr float kFadeToNextScene = 0.5f;
const char* const kStartInitKey = "SplashScene::startInit";

int gFirstLevel = 0;  // none asked for

const char* const kEffects[] = {
    "sound_break_brick.mp3", "sound_btnDown.mp3",    "sound_checkpoints.mp3", "sound_coin.mp3",
    "sound_collectprop.mp3", "sound_fail.mp3",       "sound_getLife.mp3",     "sound_getstar.mp3",
    "sound_getTime.mp3",     "sound_hitbybullet.mp3", "sound_hitwall.mp3",    "sound_jump.mp3",
    "sound_jumphigh.mp3",    "sound_losthp.mp3",     "sound_shoot.mp3",       "sound_spring.mp3",
    "sound_treat.mp3",       "sound_use_prop.mp3",   "sound_upgrade.mp3",
};

// Pictures that get the same password as the level maps. Each world brings two of them, its
// tileset and its decoration.
const char* const kMaskedSheets[] = {
    "images/images.png",          "images/select_world_1.png",  "images/title_images.png",
    "tmx/world1/tileset.png",     "tmx/world1/decoration1.png", "tmx/world2/tileset.png",
    "tmx/world2/decoration2.png", "tmx/world3/tileset.png",     "tmx/world3/decoration3.png",
    "tmx/world4/tileset.png",     "tmx/world4/decoration4.png", "tmx/world5/tileset.png",
    "tmx/world5/decoration5.png",
};


} // namespace

SplashScene* SplashScene::create(const std::function<void()>& callback) {
    auto* scene = new SplashScene();
    return qe::createWith(scene, scene->initWithCallback(callback));
}

// Takes 0 to 100; with -1 or 101 the earlier choice stays. startInit reads the value at its end,
// so a later call no longer changes where start-up leads.
void SplashScene::setFirstLevel(int level) {
    if (level >= 0 && level <= StageNumbers::LEVELS) gFirstLevel = level;
}

int SplashScene::getFirstLevel() { return gFirstLevel; }

bool SplashScene::initWithCallback(const std::function<void()>& callback) {
    if (!Scene::init()) return false;
    _callback = callback;
    qe::Size win = qe::Director::getInstance()->getWinSize();
    // The splash is shown before the masked files are registered, so it is stored plain.
    qe::Sprite* splash = qe::Sprite::create("images/splash.png");
    if (splash) {
        splash->setPosition(win.width * 0.5f, win.height * 0.5f);
        float boxWidth = splash->getBoundingBox().size.width;
        // Only widens, keeping the proportions: a picture 400 wide in a window of 480 gets scale
        // 1.2, while one of 600 keeps its size and is cut at the sides.
        if (boxWidth > 0.f && boxWidth < win.width) splash->setScale(win.width / boxWidth);
        addChild(splash);
    }
    return true;
}

void SplashScene::onEnter() {
    Scene::onEnter();
    // The wait gives the splash time to be drawn, since startInit then holds the thread until it
    // returns.
    scheduleOnce([this](float delta) { startInit(delta); }, kStartDelay, kStartInitKey);
}

void SplashScene::onExit() {
    Scene::onExit();
    HotUpdateHelper::getInstance()->process(0);
}

void SplashScene::startInit(float) {
    // onEnter sets the timer at every entry and startInit is public, so it can be reached twice. A
    // second run would append the product ids again and replace the scene again.
    if (_started) return;
    _started = true;
    // The masked files are registered before anything reads them: the
    // sounds, the sheets and the save files.
    qe::Device::setKeepScreenOn(true);
    GameEventLogs::getInstance()->init();
    GameConfigure* config = GameConfigure::getInstance();
    Native::ApplovinAds::getInstance()->configure(config->getApplovinBannerAdID(), config->getApplovinInterstitialAdID(),
                                                  config->getApplovinRewardedVideoAdID(), false, false);
    RateHelper::getInstance()->setRateCountLimit(config->getRateCountLimit());
    // Must stay a reference: the ids have to land in the helper's own list, and a copy would be
    // thrown away.
    std::vector<std::string>& products = Native::IAPHelper::getInstance()->productIds;
    // The gem shop's packs are the products the store is asked about.
    for (const IAPCellData& offer : BuyGemsShop::offers())
        if (!offer.productId.empty()) products.push_back(offer.productId);
    BuyGemsShop::payPurchasesWhileClosed();
    GameAnalytics::sdk()->configureBuild(config->buildVersion);
    GameAnalytics::sdk()->initialize(config->getGameAnalyticsGameKey(), config->getGameAnalyticsSerectKey());
    Native::doInitNativeOnGameStart();
    Native::Device::getInstance();
    Native::Device::getAllparams();
    // Has to stay above the preloading, the sprite frames and the first UserData::getInstance,
    // because sheets and save data get their passwords here.
    doCustomPreloader();
    AdvertisingServices::getInstance()->process(0);
    HotUpdateHelper::getInstance()->init();
    preloadSoundAndMusic();
    cacheSpriteFrames();
    // The first call loads the save files.
    UserData* user = UserData::getInstance();
    SoundManager::getInstance()->setBackgroundMusicVolume(user->getMusicVolume());
    SoundManager::getInstance()->setSoundVolume(user->getSoundVolume());
    // The title, or the level asked for on the command line.
    qe::Director* director = qe::Director::getInstance();
    if (!hasFirstLevel()) {
        director->replaceScene(qe::TransitionFade::create(kFadeToNextScene, TitleScene::create()));
        return;
    }
    const int level = gFirstLevel;
    // Level 47 gives world (47 + 19) / 20 = 3 and stage 7; level 40 gives world 2 and stage 20,
    // not 0. The reset comes before GameScene::create, so both numbers are in place while the
    // scene is built.
    LevelData::getInstance()->reset(StageNumbers::worldForLevel(level), StageNumbers::stageForLevel(level));
    director->replaceScene(qe::TransitionFade::create(kFadeToNextScene, GameScene::create()));
}

void SplashScene::preloadSoundAndMusic() {
    SoundManager* sound = SoundManager::getInstance();
    for (const char* effect : kEffects) sound->preLoadSound(effect);
    sound->preLoadBackgroundMusic("game_music.mp3");
    sound->preLoadBackgroundMusic("title_music.mp3");
}

void SplashScene::cacheSpriteFrames() { qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images/images.plist"); }

void SplashScene::doCustomPreloader() {
    const std::string password = GameConfigure::getInstance()->getEncryptDataPassword();
    FilePasswordManager* files = FilePasswordManager::getInstance();
    char name[32];
    // Levels count from 1. The longest name, tmx/level100.tmx, takes 17 bytes with its terminator
    // and fits the buffer.
    for (int level = 1; level <= StageNumbers::LEVELS; ++level) {
        std::snprintf(name, sizeof name, "tmx/level%d.tmx", level);
        files->setPasswordForFile(name, password.c_str());
    }
    for (const char* sheet : kMaskedSheets) files->setPasswordForFile(sheet, password.c_str());
    files->setPasswordForFile(UserData::kSecondFileName, password.c_str());
}
