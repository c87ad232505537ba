#pragma once
// The first screen a player can touch: the title picture over its
// background, a large play button that opens the world map, and two short
// columns of small buttons in the top corners that fly in one after another
// when the scene is entered: sound, music, the control-layout editor and
// more games on the left; rating the game and the maker's social page on
// the right. The scene plays the title music.

#include "engine/2d/Scene.h"

#include <vector>

namespace qe {
class Menu;
class MenuItem;
class MenuItemToggle;
class Sprite;
} // namespace qe

class TitleScene : public qe::Scene {
public:
    static constexpr const char* kSheet = "images/title_images.plist";
    static constexpr const char* kSheetTexture = "images/title_images.png";
    static constexpr const char* kButtonSound = "sound_btnDown.mp3";
    static constexpr const char* kTitleMusic = "title_music.mp3";
    static constexpr int kBackgroundTag = 1;
    static constexpr int kNameTag = 2;
    static constexpr int kMenuTag = 3;
    static constexpr int kPlayTag = 999;
    static constexpr int kEditorZ = 999;
    static constexpr float kFadeToMapSeconds = 0.3f;
    // The fly-in: each side button starts this much later than the one before.
    static constexpr float kFlyInStepSeconds = 0.2f;
    static constexpr float kFlyInSeconds = 0.8f;

    static TitleScene* create();

    // The title music, then the side buttons fly in.
    void onEnter() override;
    // Lets the title's sheet go.
    void onExit() override;
    // Music switched off: stop it; switched on and silent: start the title music.
    void checkSoundAndMusic();
    // Sends the side buttons off the screen and flies them back in turn.
    void flyInButtons();

    // Disables the menu and fades to the world map.
    void onBtnStartTouched(qe::Ref* sender);
    // Index 0 of a switch is "on".
    void onBtnSoundTouched(qe::Ref* sender);
    void onBtnMusicTouched(qe::Ref* sender);
    void onBtnRateTouched(qe::Ref* sender);
    // The maker's social page (a deployment setting) in the browser.
    void onBtnFacebookTouched(qe::Ref* sender);
    // Opens the control-layout editor over the title.
    void onBtnControlLayoutSettingTouched(qe::Ref* sender);
    void onBtnMoreGameTouched(qe::Ref* sender);

    // Sound, music, control layout, more games.
    const std::vector<qe::Node*>& getLeftColumnButtons() const { return leftColumnButtons; }
    // Rate, social page.
    const std::vector<qe::Node*>& getRightColumnButtons() const { return rightColumnButtons; }
    qe::Menu* getMenu() const { return menu; }
    qe::MenuItem* getPlayButton() const { return playButton; }
    qe::MenuItemToggle* getSoundToggle() const { return soundToggle; }
    qe::MenuItemToggle* getMusicToggle() const { return musicToggle; }
    qe::MenuItem* getRateButton() const { return rateButton; }
    qe::MenuItem* getFacebookButton() const { return facebookButton; }
    qe::MenuItem* getControlLayoutButton() const { return controlLayoutButton; }
    qe::MenuItem* getMoreGameButton() const { return moreGameButton; }

protected:
    TitleScene();
    [[nodiscard]] bool init() override;
    bool createElements();
    void layOut();

    std::vector<qe::Node*> leftColumnButtons;
    std::vector<qe::Node*> rightColumnButtons;

private:
    qe::Sprite* background = nullptr;  // children of the scene
    qe::Sprite* name = nullptr;
    qe::Menu* menu = nullptr;
    qe::MenuItem* playButton = nullptr;  // in the menu, as are the buttons below
    qe::MenuItemToggle* soundToggle = nullptr;
    qe::MenuItemToggle* musicToggle = nullptr;
    qe::MenuItem* rateButton = nullptr;
    qe::MenuItem* facebookButton = nullptr;
    qe::MenuItem* controlLayoutButton = nullptr;
    qe::MenuItem* moreGameButton = nullptr;
};
