#include "toolkit/UserDiamondLabel.h"

#include "data/UserData.h"
#include "toolkit/LabelNumberAction.h"

UserDiamondLabel* UserDiamondLabel::createWithBMFont(const std::string& fontFile, const std::string& text,
                                                     qe::TextHAlignment hAlignment, float maxLineWidth,
                                                     const qe::Vec2& imageOffset) {
    auto* label = new UserDiamondLabel();
    bool ok = label->initWithBMFont(fontFile, text, hAlignment, maxLineWidth, imageOffset);
    if (ok) label->setAlignment(hAlignment, qe::TextVAlignment::TOP);
    return qe::createWith(label, ok);
}

void UserDiamondLabel::registerUserDataChangedDiamond() {
    UserData::getInstance()->registerEventUserDataChangeDiamond(this, [this](qe::Node*, int oldCount, int newCount) {
        // The listener goes with the label, so the label outlives every call.
        countTo(oldCount, newCount);
    });
}

void UserDiamondLabel::countTo(int oldCount, int newCount) {
    auto* count = LabelNumberAction<int>::create(kCountSeconds, oldCount, newCount, "", "", 1);
    count->setTag(kCountActionTag);
    count->formatter = [this](int value, qe::Node*) {
        if (_onChanged) _onChanged(this);
        return std::to_string(value);
    };
    if (qe::Action* running = getActionByTag(kCountActionTag)) {
        // Lands the earlier count on its own end value, then drops it so a
        // third change in the same frame finds the count started below.
        if (!running->isDone()) running->step(10.f);
        stopAction(running);
    }
    runAction(count);
}
