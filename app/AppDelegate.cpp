#include "app/AppDelegate.h"

#include "app/GameConfigure.h"
#include "app/GameScene.h"
#include "app/SplashScene.h"
#include "data/FilePasswordManager.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"
#include "map/TiledLayer.h"
#include "platform/RateHelper.h"
#include "toolkit/SoundManager.h"
#include "ui/LevelScene.h"

namespace {

constexpr float kDesignLong = 480.f;
constexpr float kDesignShort = 320.f;
// Pictures are authored for a 960 x 640 screen.
constexpr float kAuthoredLong = 960.f;
constexpr float kAuthoredShort = 640.f;

const char* const kSearchPaths[] = {"Resources", "particles", "datas", "fonts", "images",
                                    "scenes", "objects", "sounds", "gamedatas", "tmx"};

} // namespace

AppDelegate::AppDelegate() { GameConfigure::getInstance(); }

// The last saves reach the disk before the program ends.
AppDelegate::~AppDelegate() {
    UserData::flushSaves();
    qe::AudioEngine::end();
}

void AppDelegate::initGLContextAttrs() {
    qe::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    qe::Director* director = qe::Director::getInstance();
    qe::RenderView* view = director->getRenderView();
    if (!view) {
        // The platform creates the view before launch; without one there is nothing to show.
        return false;
    }
    director->setAnimationInterval(1.0 / 60.0);
    qe::Size frame = view->getFrameSize();
    bool portrait = frame.width < frame.height;
    float designW = portrait ? kDesignShort : kDesignLong;
    float designH = portrait ? kDesignLong : kDesignShort;
    director->setContentScaleFactor((portrait ? kAuthoredLong : kAuthoredShort) / designH);
    view->setDesignResolutionSize(designW, designH, qe::ResolutionPolicy::FIXED_HEIGHT);

    qe::FileUtils* files = qe::FileUtils::getInstance();
    files->setSearchPaths(std::vector<std::string>(std::begin(kSearchPaths), std::end(kSearchPaths)));
    files->setPopupNotify(false);
    // Every masked file is read through this one hook, from the first read on.
    FilePasswordManager::installReadHook();
    TiledLayer::setSoundEffectPlayer([](const std::string& file) { SoundManager::getInstance()->playSound(file); });
    LevelScene::setMaker([] { return GameScene::create(); });

    director->runWithScene(SplashScene::create(nullptr));
    return true;
}

// A phone may end a program in the background without a word: the saves
// are on the disk before this returns.
void AppDelegate::applicationDidEnterBackground() {
    UserData::getInstance()->save();
    UserData::flushSaves();
    qe::Director::getInstance()->stopAnimation();
    RateHelper::getInstance()->onLeaveApp();
    qe::AudioEngine::pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    qe::Director::getInstance()->startAnimation();
    RateHelper::getInstance()->onBackToApp();
    qe::AudioEngine::resumeAll();
}
