#pragma once
// The title scene and the control-layout editor over the game's real
// resources on the 480 x 320 design view: the title's masked sheet
// registered as start-up registers it, the sound switches on around every
// case, and the pages the program would open in a browser recorded.

#include "tests/widgets/RealAssetsFixture.h"

#include "app/GameConfigure.h"
#include "app/TitleScene.h"
#include "data/FilePasswordManager.h"
#include "engine/platform/Device.h"
#include "toolkit/SoundManager.h"

#include <string>
#include <vector>

namespace titletest {

constexpr float kViewWidth = 480.f;
constexpr float kViewHeight = 320.f;
// The last side button comes to rest 2 s after the title is entered.
constexpr float kFlyInSeconds = 2.f;

class TitleTest : public qbtest::RealAssetsTest {
protected:
    void SetUp() override {
        RealAssetsTest::SetUp();
        const std::string password = GameConfigure::getInstance()->getEncryptDataPassword();
        FilePasswordManager::getInstance()->setPasswordForFile(TitleScene::kSheetTexture, password.c_str());
        resetSound();
        qe::Device::setURLLauncher([this](const std::vector<std::string>& argv) {
            if (argv.size() == 2) openedPages.push_back(argv[1]);
            return true;
        });
    }
    void TearDown() override {
        qe::Device::setURLLauncher(nullptr);
        resetSound();
        RealAssetsTest::TearDown();
    }
    static void resetSound() {
        SoundManager* sound = SoundManager::getInstance();
        sound->stopAll();
        sound->setSoundEnable(true);
        sound->setBackgroundMusicEnable(true);
    }

    // The title as the splash opens it, its side buttons at rest.
    TitleScene* openTitle(bool settle = true) {
        TitleScene* title = TitleScene::create();
        EXPECT_NE(title, nullptr);
        if (!title) return nullptr;
        qe::Director::getInstance()->replaceScene(title);
        step(1);
        if (settle) wait(kFlyInSeconds + 0.1f);
        return title;
    }

    std::vector<std::string> openedPages;
};

} // namespace titletest
