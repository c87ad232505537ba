#pragma once
// The pause pop-up of a level: it pauses the level while open and offers
// continue, replay, home, the control-layout editor and the sound and music
// switches. The HUD places it, adds it and clears its own flag when it leaves.

#include "toolkit/ModalPopUp.h"

namespace qe {
class Menu;
class MenuItemToggle;
class Scale9Sprite;
class Sprite;
} // namespace qe
class MenuItemSpriteFrame;

class PauseNode : public ModalPopUp {
public:
    static constexpr const char* kButtonSound = "sound_btnDown.mp3";
    static constexpr const char* kGameMusic = "game_music.mp3";
    static constexpr int kStagesPerWorld = 20;
    // The control-layout editor's z-order in the running scene.
    static constexpr int kEditorZ = 99999;

    // Named "PauseNode". Null when a picture is missing.
    static PauseNode* create();

    // Pauses the level (pause event true) and opens.
    void onEnter() override;
    void onExit() override;

    // Closes and resumes the level.
    void onBtnContinueTouched(qe::Ref* sender);
    // A fresh attempt of the same stage in a new game scene.
    void onBtnReplayTouched(qe::Ref* sender);
    // Back to the world map through a fade; the music stops.
    void onBtnHomeTouched(qe::Ref* sender);
    // Opens the control-layout editor over the level; the pop-up stays open beneath it.
    void onBtnLayoutControlSettingTouched(qe::Ref* sender);
    // Index 0 of a switch is "on".
    void onBtnSoundTouched(qe::Ref* sender);
    void onBtnMusicTouched(qe::Ref* sender);

    // Sends "EVENT_CUSTOM_GAME_PAUSE_STATUS" with {"paused": paused}.
    void dispatchPauseEvent(const bool& paused);
    // Music switched off: stop it; switched on and silent: start the game music.
    void checkSoundAndMusic();

    qe::Scale9Sprite* getBoard() const { return board; }
    qe::Sprite* getTitle() const { return title; }
    qe::Menu* getMenu() const { return menu; }
    MenuItemSpriteFrame* getHomeButton() const { return homeButton; }
    MenuItemSpriteFrame* getContinueButton() const { return continueButton; }
    MenuItemSpriteFrame* getReplayButton() const { return replayButton; }
    MenuItemSpriteFrame* getControlButton() const { return controlButton; }
    qe::MenuItemToggle* getMusicToggle() const { return musicToggle; }
    qe::MenuItemToggle* getSoundToggle() const { return soundToggle; }

protected:
    PauseNode() = default;
    [[nodiscard]] bool init() override;
    bool createElements();
    void layOut();

    qe::Scale9Sprite* board = nullptr;
    qe::Sprite* title = nullptr;
    qe::Menu* menu = nullptr;
    MenuItemSpriteFrame* homeButton = nullptr;
    MenuItemSpriteFrame* continueButton = nullptr;
    MenuItemSpriteFrame* replayButton = nullptr;
    MenuItemSpriteFrame* controlButton = nullptr;
    qe::MenuItemToggle* musicToggle = nullptr;
    qe::MenuItemToggle* soundToggle = nullptr;
};
