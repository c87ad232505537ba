#include "desktop/ButtonTouches.h"

#include "actors/TouchSprite.h"
#include "desktop/LevelOnScreen.h"
#include "engine/event/TouchInput.h"
#include "level/GameLayer.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "ui/HUDNode.h"
#include "ui/PauseNode.h"
#include "ui/TutorialPopUp.h"

#include <utility>
#include <vector>

namespace desktop {

ButtonTouches::ButtonTouches(qe::TouchInput& input, Locator locate) : _input(input), _locate(std::move(locate)) {}

void ButtonTouches::apply(PadState held) {
    std::vector<int> ids;
    std::vector<float> xs, ys;
    auto flush = [&](void (qe::TouchInput::*phase)(int, const int[], const float[], const float[])) {
        if (!ids.empty()) (_input.*phase)(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
        ids.clear();
        xs.clear();
        ys.clear();
    };
    for (int i = 0; i < kPadButtonCount; ++i) {
        const PadState bit = 1u << i;
        if (!(_down & bit) || (held & bit)) continue;
        ids.push_back(kFirstFingerId + i);
        xs.push_back(_at[static_cast<size_t>(i)].x);
        ys.push_back(_at[static_cast<size_t>(i)].y);
        _down &= ~bit;
    }
    flush(&qe::TouchInput::handleTouchesEndInPoints);
    for (int i = 0; i < kPadButtonCount; ++i) {
        const PadState bit = 1u << i;
        qe::Vec2 point;
        if ((_down & bit) || !(held & bit) || !_locate || !_locate(static_cast<PadButton>(bit), point)) continue;
        ids.push_back(kFirstFingerId + i);
        xs.push_back(point.x);
        ys.push_back(point.y);
        _at[static_cast<size_t>(i)] = point;
        _down |= bit;
    }
    flush(&qe::TouchInput::handleTouchesBeginInPoints);
}

namespace {

// The centre of a node, in the design view.
bool locateNode(qe::Node* node, qe::Vec2& point) {
    if (!node || !node->getParent()) return false;
    const qe::Rect box = node->getBoundingBox();
    point = node->getParent()->convertToWorldSpace(qe::Vec2(box.getMidX(), box.getMidY()));
    return true;
}

bool locateCloseButton(qe::Vec2& point) {
    TutorialPopUp* popUp = TutorialPopUp::findInRunningScene();
    return locateNode(popUp && popUp->isRunning() ? popUp->getCloseButton() : nullptr, point);
}

// The pause panel's continue button, while the HUD shows the panel.
bool locateContinueButton(HUDNode* hud, qe::Vec2& point) {
    for (qe::Node* child : hud->getChildren()) {
        auto* panel = dynamic_cast<PauseNode*>(child);
        if (panel && panel->isRunning()) return locateNode(panel->getContinueButton(), point);
    }
    return false;
}

} // namespace

bool ButtonTouches::locateHudButton(PadButton button, qe::Vec2& point) {
    if (button == PAD_CLOSE) return locateCloseButton(point);
    GameLayer* layer = findGameLayer();
    HUDNode* hud = layer ? layer->getHud() : nullptr;
    if (!hud || !hud->isRunning()) return false;
    // Pause is also the way back: a replay holds no mouse for the panel.
    if (button == PAD_PAUSE && locateContinueButton(hud, point)) return true;
    // A finger put down under a pop-up would be its touch, not the HUD's,
    // for as long as it stays down: held buttons land once it has gone.
    if (layer->isHudCovered()) return false;
    HUDNode::Button which;
    switch (button) {
    case PAD_LEFT: which = HUDNode::BUTTON_LEFT; break;
    case PAD_RIGHT: which = HUDNode::BUTTON_RIGHT; break;
    case PAD_JUMP: which = HUDNode::BUTTON_JUMP; break;
    case PAD_FIRE: which = HUDNode::BUTTON_FIRE; break;
    case PAD_PAUSE: which = HUDNode::BUTTON_PAUSE; break;
    default: return false;
    }
    return locateNode(hud->getButton(which), point);
}

} // namespace desktop
