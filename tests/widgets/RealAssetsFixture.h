#pragma once
// A running scene on a 960 x 640 offscreen view at the game's design
// resolution, with the build's real resource tree, the masked sheets
// registered as start-up registers them, the main sheet loaded, and a
// fresh writable directory of its own per test for the save files.

#include "app/GameConfigure.h"
#include "app/GameScene.h"
#include "app/SplashScene.h"
#include "app/TitleScene.h"
#include "data/FilePasswordManager.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/EngineServices.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"
#include "engine/renderer/TextureCache.h"
#include "platform/RateHelper.h"
#include "tests/support/GameSearchPaths.h"
#include "engine/ui/MenuItem.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/LevelScene.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qbtest {

class RealAssetsTest : public WidgetTest {
protected:
    void SetUp() override {
        qe::Director* director = qe::Director::getInstance();
        qe::FileUtils::getInstance()->setResourceRoot(QB_ASSETS_DIR);
        // As the program starts: sounds and music are found through the search paths.
        qe::installEngineServices();
        qe::FileUtils::getInstance()->setSearchPaths(gameSearchPaths());
        view = qe::RenderView::createOffscreen(960, 640);
        ASSERT_NE(view, nullptr);
        director->setRenderView(view);
        view->setDesignResolutionSize(480, 320, qe::ResolutionPolicy::FIXED_HEIGHT);
        WidgetTest::SetUp();
        director->setContentScaleFactor(2.f);

        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        outputDir = std::filesystem::path(QB_TEST_OUTPUT) / "scenes" / name;
        std::filesystem::remove_all(outputDir);
        std::filesystem::create_directories(outputDir);
        qe::FileUtils::getInstance()->setWritablePath(outputDir.string());

        FilePasswordManager::installReadHook();
        LevelScene::setMaker([] { return GameScene::create(); });  // as start-up names it
        const std::string password = GameConfigure::getInstance()->getEncryptDataPassword();
        for (const char* masked : {"images/images.png", "images/select_world_1.png", UserData::kSecondFileName})
            FilePasswordManager::getInstance()->setPasswordForFile(masked, password.c_str());
        UserData::reloadForTesting();
        // Counted completions of an earlier case would bring the rate prompt over this one's screens.
        RateHelper::getInstance()->resetForTesting();
        ASSERT_TRUE(qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images/images.plist"));
    }

    void TearDown() override {
        WidgetTest::TearDown();
        // Frames and textures hold the view they were drawn with; let it go.
        qe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qe::TextureCache::getInstance()->removeAllTextures();
        qe::FileUtils::getInstance()->setDataReadHook(nullptr);
    }

    // Runs frames until `seconds` have passed.
    void wait(float seconds) { step(static_cast<int>(seconds * 60.f + 0.5f)); }

    // The splash, the start-up sequence and the fade into the next scene
    // (the title unless `level` names one), as the program starts.
    qe::Scene* startUp(int level = 0) {
        SplashScene::setFirstLevel(level);
        qe::Director::getInstance()->replaceScene(SplashScene::create(nullptr));
        wait(1.1f);
        wait(0.6f);  // the fade
        SplashScene::setFirstLevel(0);
        return qe::Director::getInstance()->getRunningScene();
    }
    // On the title: its side buttons fly in, then its play button fades to
    // the world map. Returns the scene then running (null without a title).
    qe::Scene* playFromTitle() {
        auto* title = dynamic_cast<TitleScene*>(qe::Director::getInstance()->getRunningScene());
        if (!title) return nullptr;
        wait(2.f);
        tap(centreOf(title->getPlayButton()));
        wait(0.4f);
        return qe::Director::getInstance()->getRunningScene();
    }

    // The world centre of a node's box.
    static qe::Vec2 centreOf(const qe::Node* node) {
        const qe::Size size = node->getContentSize();
        return node->convertToWorldSpace(qe::Vec2(size.width * 0.5f, size.height * 0.5f));
    }

    template <typename T>
    static std::vector<T*> findAll(qe::Node* root) {
        std::vector<T*> found;
        std::function<void(qe::Node*)> walk = [&](qe::Node* n) {
            if (auto* t = dynamic_cast<T*>(n)) found.push_back(t);
            for (qe::Node* child : n->getChildren()) walk(child);
        };
        walk(root);
        return found;
    }

    qe::RenderView* view = nullptr;
    std::filesystem::path outputDir;
};

} // namespace qbtest
