/*
 * Supplies the common behaviour of modal pop-ups: dimming, touch blocking, opening, closing and
 * centring. init puts the dimming layer below an empty container that subclasses fill;
 * addToRunningScene then places the node, and entering the scene starts the opening animation on
 * the container alone, so the dimming does not scale with it. The static helpers keep no state in
 * the class and work on any node given to them.
 */
#include "toolkit/ModalPopUp.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/Scale9Sprite.h"
#include "toolkit/ActionHelper.h"
#include "toolkit/MenuHelper.h"
#include "toolkit/PopUpPanel.h"

#include <memory>

namespace {
// The dimming reaches this many window sizes around the pop-up, so it covers
// the screen wherever the panel sits.
constexpr float kDimSpan = 3.f;
} // namespace

qe::LayerColor* ModalPopUp::createDimmingLayer() {
    const qe::Size win = qe::Director::getInstance()->getWinSize();
    qe::LayerColor* dim =
        qe::LayerColor::create(qe::Color4B(0, 0, 0, kDimOpacity), win.width * kDimSpan, win.height * kDimSpan);
    // Half the span back from the parent's origin: in a 1000 x 600 window the layer is 3000 x 1800
    // and starts at (-1500, -900).
    if (dim) dim->setPosition(-win.width * kDimSpan * 0.5f, -win.height * kDimSpan * 0.5f);
    return dim;
}

void ModalPopUp::swallowTouches(qe::Node* node) {
    auto* swallow = qe::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Returning true claims the touch; together with swallowing, this keeps it from listeners
    // behind the node.
    swallow->onTouchBegan = [](qe::Touch*, qe::Event*) { return true; };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, node);
    qe::MenuFocus::addScope(node);
    followWindowCentre(node);
}

void ModalPopUp::followWindowCentre(qe::Node* node) {
    // Shared and kept between calls, because each resize must be measured from the size handled
    // last, not from the first one.
    auto laidOutFor = std::make_shared<qe::Size>(qe::Director::getInstance()->getWinSize());
    qe::Director::onResized(node, [node, laidOutFor] {
        const qe::Size win = qe::Director::getInstance()->getWinSize();
        // Only the difference is added, so a node placed off centre keeps its offset. Widening the
        // window from 1000 to 1200 moves it 100 to the right.
        node->setPosition(node->getPosition() + qe::Vec2((win.width - laidOutFor->width) * 0.5f,
                                                         (win.height - laidOutFor->height) * 0.5f));
        *laidOutFor = win;
    });
}

void ModalPopUp::openPanel(qe::Node* panel, const std::function<void()>& settled) {
    panel->setScale(kOpenFromScale);
    qe::FiniteTimeAction* settle = qe::ScaleTo::create(kOpenSettleSeconds, 1.f);
    // Nested after the settling step, so `settled` runs once the panel is at scale 1, 0.35 s after
    // opening starts.
    if (settled) settle = qe::Sequence::create(settle, qe::CallFunc::create(settled), nullptr);
    panel->runAction(qe::Sequence::create(qe::ScaleTo::create(kOpenOvershootSeconds, kOpenOvershootScale), settle, nullptr));
}

bool ModalPopUp::init() {
    if (!Node::init()) return false;
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    swallowTouches(this);
    _dimmingLayer = createDimmingLayer();
    addChild(_dimmingLayer);

    _container = qe::Node::create();
    addChild(_container);
    return true;
}

void ModalPopUp::onEnter() {
    Node::onEnter();
    openPanel(_container);
}

void ModalPopUp::closePopUp(qe::Ref* sender) {
    // Disabled first, so that a second tap during the shrink cannot start the closing again.
    MenuHelper::setMenuEnabledForRef(sender, false);
    ActionHelper::actionHideForPopUp(this, _container);
}

bool ModalPopUp::addToRunningScene() {
    qe::Director* director = qe::Director::getInstance();
    qe::Scene* scene = director->getRunningScene();
    if (!scene) return false;
    const qe::Size win = director->getWinSize();
    setPosition(win.width * 0.5f, win.height * 0.5f);
    scene->addChild(this, kZOrder);
    return true;
}

void ModalPopUp::setPanelSize(const qe::Size& panel) {
    setContentSize(panel);
    _container->setContentSize(panel);
    _container->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    // With the anchor in the middle, a 400 x 200 panel sits at (200, 100) and covers exactly the
    // pop-up's own area.
    _container->setPosition(panel.width * 0.5f, panel.height * 0.5f);
}

qe::Rect ModalPopUp::fitBoardAround(qe::Scale9Sprite* board, const qe::Label* label) {
    // The label must already hold its final text, since the panel is measured from it.
    const qe::Size panel = PopUpPanel::sizeAround(label);
    setPanelSize(panel);
    board->setContentSize(panel);
    board->setPosition(panel.width * 0.5f, panel.height * 0.5f);
    return board->getBoundingBox();
}
