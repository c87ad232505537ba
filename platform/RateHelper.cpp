/*
 * Counts finished levels until the rating pop-up is due, then times the player's absence to decide
 * whether they count as having rated. startRateOnProcess() starts the clock, onLeaveApp() restarts
 * it and onBackToApp() reads it. Once isRated() is true, which it learns from the user data on
 * first use, these steps do nothing.
 */
#include "platform/RateHelper.h"

#include "data/UserData.h"
#include "platform/RateAppPopUp.h"
#include "toolkit/TimerHelper.h"

RateHelper* RateHelper::getInstance() {
    static RateHelper instance;
    return &instance;
}

void RateHelper::init() {
    _rated = UserData::getInstance()->isUserAlreadyRateAndReviewApp();
    _initialised = true;
}

bool RateHelper::isRated() {
    if (!_initialised) init();
    return _rated;
}

void RateHelper::resetForTesting() {
    _count = 0;
    _countLimit = kDefaultCountLimit;
    _ratingInProgress = false;
    _triggerSeconds = kDefaultTriggerSeconds;
    _time = 0;
    // _rated keeps its old value here; with this flag cleared, the next isRated() reads it again
    // from the user data.
    _initialised = false;
}

void RateHelper::addCount() {
    if (isRated() || _ratingInProgress) return;
    if (++_count < _countLimit) return;
    _count = 0;
    RateAppPopUp::show();
}

void RateHelper::startRateOnProcess() {
    if (isRated() || _ratingInProgress) return;
    _ratingInProgress = true;
    _time = TimerHelper::getTimeInSecond();
}

void RateHelper::onLater() {
    if (!isRated() && !_ratingInProgress) _count = 0;
}

void RateHelper::onLeaveApp() {
    if (_ratingInProgress && !isRated()) _time = TimerHelper::getTimeInSecond();
}

void RateHelper::onBackToApp() {
    if (!_ratingInProgress || isRated()) return;
    // Cleared before the length check, so even a short absence ends the attempt and addCount()
    // counts again.
    _ratingInProgress = false;
    // Unsigned, as stored: a clock set back reads as a long absence.
    const uint32_t away = static_cast<uint32_t>(TimerHelper::getTimeInSecond()) - static_cast<uint32_t>(_time);
    if (away < _triggerSeconds) return;
    _rated = true;
    UserData::getInstance()->setUserAlreadyRateAndReviewApp();
}
