/*
 * Builds a tickable menu item from two sprite frames and keeps _checked as the one source for the
 * mark's visibility. A tap through activate and a call to setIsChecked both write the flag first,
 * then let the callback run, then redraw. The callback therefore reads the new value while the
 * mark still shows the old one.
 */
#include "toolkit/MenuItemCheckBox.h"

#include "engine/2d/Sprite.h"

MenuItemCheckBox* MenuItemCheckBox::create(const std::string& backgroundFrame, const std::string& checkFrame,
                                           const Callback& callback) {
    auto* item = new MenuItemCheckBox();
    return qe::createWith(item, item->initWithFrames(backgroundFrame, checkFrame, callback));
}

bool MenuItemCheckBox::initWithFrames(const std::string& backgroundFrame, const std::string& checkFrame,
                                      const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    _background = qe::Sprite::createWithSpriteFrameName(backgroundFrame);
    _check = qe::Sprite::createWithSpriteFrameName(checkFrame);
    if (!_background || !_check) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    const qe::Size box = _background->getContentSize();
    setContentSize(box);
    _background->setPosition(box.width * 0.5f, box.height * 0.5f);
    addChild(_background);
    // Read after the background is placed, since the box depends on its position. With a
    // background 60 wide and a mark 20 wide, the mark's centre lands at x = 10, flush with the
    // left edge.
    qe::Rect bg = _background->getBoundingBox();
    _check->setPosition(bg.getMinX() + _check->getContentSize().width * 0.5f, bg.getMidY());
    _check->setVisible(false);
    addChild(_check);
    return true;
}

void MenuItemCheckBox::setIsChecked(bool checked) {
    _checked = checked;
    // Runs even when the value did not change, so a callback that calls setIsChecked
    // unconditionally would recurse without end.
    if (_callback) _callback(this);
    updateCheckMark();
}

void MenuItemCheckBox::activate() {
    if (_enabled) _checked = !_checked;
    MenuItem::activate();
    updateCheckMark();
}

void MenuItemCheckBox::updateCheckMark() { _check->setVisible(_checked); }
