/*
 * Builds the closing animation shared by pop-ups and fast-forwards a tagged action. Panel and root
 * run separate sequences linked only by duration, so the root's removal is timed, not signalled by
 * the panel.
 */
#include "toolkit/ActionHelper.h"

#include "engine/2d/Node.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"

namespace {
constexpr float kSwellScale = 1.1f;
constexpr float kSwellSeconds = 0.1f;
constexpr float kShrinkScale = 0.1f;
constexpr float kShrinkSeconds = 0.15f;
constexpr float kFastForwardSeconds = 10.f;
} // namespace

void ActionHelper::actionHideForPopUp(qe::Node* popupRoot, qe::Node* panel) {
    if (!popupRoot || !panel) return;
    auto* close = qe::Sequence::create(
        qe::ScaleTo::create(kSwellSeconds, kSwellScale),
        qe::Spawn::create(qe::ScaleTo::create(kShrinkSeconds, kShrinkScale), qe::FadeOut::create(kShrinkSeconds), nullptr),
        nullptr);
    // Read from the finished sequence (0.1 + 0.15 = 0.25 s), so a change to the constants above
    // also moves the root's removal.
    float duration = close->getDuration();
    panel->runAction(close);
    popupRoot->runAction(qe::Sequence::create(qe::DelayTime::create(duration), qe::RemoveSelf::create(true), nullptr));
}

void ActionHelper::stepActionForNode(qe::Node* node, int tag) {
    if (!node) return;
    if (qe::Action* action = node->getActionByTag(tag)) action->step(kFastForwardSeconds);
}
