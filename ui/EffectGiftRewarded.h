#pragma once
// The celebration of granted gems: a glowing, sparkling gem with the amount,
// which fades away by itself. It credits the gems to the player the first
// time it enters a scene, whatever happens to it afterwards.

#include "toolkit/ModalPopUp.h"

#include <string>

namespace qe {
class Label;
class Sprite;
} // namespace qe

class EffectGiftRewarded : public ModalPopUp {
public:
    static constexpr int kShowZOrder = 99999;
    static constexpr const char* kSound = "sounds/sound_diamond.mp3";
    static constexpr float kFrameSeconds = 0.1f;
    // Waits for the pop-in twice over, stays, then fades: gone 4.7 s after entering.
    static constexpr float kAfterOpenSeconds = 0.7f;
    static constexpr float kStaySeconds = 2.f;
    static constexpr float kFadeSeconds = 2.f;

    // Null when a picture or the font is missing.
    static EffectGiftRewarded* create(unsigned int gems);
    // Created, centred on the window and added to the running scene when one
    // runs (else it is not added and credits nothing).
    static EffectGiftRewarded* show(unsigned int gems);
    // The gems of a bought pack: credited together with its purchase token,
    // and not at all when that token was credited before.
    static EffectGiftRewarded* show(unsigned int gems, const std::string& purchaseToken);

    // Plays the sound, opens, starts the fade-away and credits the gems (once).
    void onEnter() override;

    unsigned int getGems() const { return gems; }
    bool hasCredited() const { return credited; }
    qe::Label* getAmountLabel() const { return amountLabel; }

protected:
    EffectGiftRewarded() = default;
    [[nodiscard]] bool initWithGems(unsigned int amount);
    void credit();

    qe::Sprite* glow = nullptr;
    qe::Sprite* gem = nullptr;
    qe::Sprite* sparkle = nullptr;
    qe::Label* amountLabel = nullptr;
    unsigned int gems = 0;
    std::string purchaseToken;  // empty for gifts and videos
    bool credited = false;
};
