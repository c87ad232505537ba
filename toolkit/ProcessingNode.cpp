/*
 * Shows a busy indicator that blocks the scene until it is told to close or times out. show
 * refuses a second one by looking for the node's name in the running scene, and init sets that
 * name, the spinner, the close listener and the time-out. A custom event and the time-out both end
 * in onEventCloseFired, where _closing lets only the first through.
 */
#include "toolkit/ProcessingNode.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "toolkit/ActionHelper.h"
#include "toolkit/UiMetrics.h"

namespace {
const char* const kSpinnerFrame = "images/loading.png";
const char* const kCaptionFrame = "images/loading_text.png";
constexpr float kWidthPx = 440.f;
constexpr float kHeightPx = 285.f;
constexpr float kSpinnerHeightShare = 0.55f;
constexpr float kCaptionGapPx = 5.f;
} // namespace

ProcessingNode* ProcessingNode::show() {
    qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildByName(kName)) return nullptr;
    auto* node = new ProcessingNode();
    node = qe::createWith(node, node->init());
    if (!node) return nullptr;
    return node->addToRunningScene() ? node : nullptr;
}

// Sent as an event, so the caller needs no pointer to the indicator.
void ProcessingNode::close() { qe::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_REQUEST_CLOSE); }

bool ProcessingNode::init() {
    if (!ModalPopUp::init()) return false;
    setName(kName);
    const qe::Size size(UiMetrics::px(kWidthPx), UiMetrics::px(kHeightPx));
    setContentSize(size);
    _container->setContentSize(size);
    _container->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    _container->setPosition(size.width * 0.5f, size.height * 0.5f);

    _spinner = qe::Sprite::createWithSpriteFrameName(kSpinnerFrame);
    _caption = qe::Sprite::createWithSpriteFrameName(kCaptionFrame);
    if (!_spinner || !_caption) return false;
    _spinner->setPosition(size.width * 0.5f, size.height * kSpinnerHeightShare);
    // One turn per second, repeated on the spinner itself, so stopping the pop-up's own actions
    // does not halt it.
    _spinner->runAction(qe::RepeatForever::create(qe::RotateBy::create(1.f, kSpinDegreesPerSecond)));
    _container->addChild(_spinner);
    // Measured before the first rotation step, as the bounding box of a turned sprite changes with
    // its angle.
    const qe::Rect spinner = _spinner->getBoundingBox();
    // Puts the caption's top edge the gap below the spinner: with the spinner's bottom at 100, a
    // caption 30 high and a gap of 5, its centre is at 80.
    _caption->setPosition(spinner.getMidX(), spinner.getMinY() - _caption->getContentSize().height * 0.5f -
                                                 UiMetrics::px(kCaptionGapPx));
    _container->addChild(_caption);

    auto* listener = qe::EventListenerCustom::create(EVENT_REQUEST_CLOSE, [this](qe::EventCustom* event) {
        onEventCloseFired(event);
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Runs on this node, which is why stopAllActions in onEventCloseFired cancels it.
    runAction(qe::Sequence::create(qe::DelayTime::create(kTimeoutSeconds),
                                   qe::CallFunc::create([this] { onEventCloseFired(nullptr); }), nullptr));
    return true;
}

void ProcessingNode::onEventCloseFired(qe::EventCustom*) {
    // A second request would restart the shrink half-way through.
    if (_closing) return;
    _closing = true;
    // Comes before the hiding, so that it cannot cancel an action the hiding starts on this node.
    stopAllActions();
    ActionHelper::actionHideForPopUp(this, _container);
}
