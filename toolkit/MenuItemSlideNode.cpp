/*
 * Builds a two-state switch whose thumb slides along a track and swaps its picture with the state.
 * The flags _on and _offOnLeft together decide the thumb's end, and _animationMoveThumb turns them
 * into a picture and a position. Taps and setOn change the flag before the callback and start the
 * slide after it, while setOffOnLeft moves the thumb without a callback.
 */
#include "toolkit/MenuItemSlideNode.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/ActionMove.h"
#include "toolkit/ActionHelper.h"

MenuItemSlideNode* MenuItemSlideNode::create(const std::string& trackFrame, const std::string& onThumbFrame,
                                             const std::string& offThumbFrame, const Callback& callback) {
    auto* item = new MenuItemSlideNode();
    return qe::createWith(item, item->initWithFrames(trackFrame, onThumbFrame, offThumbFrame, callback));
}

bool MenuItemSlideNode::initWithFrames(const std::string& trackFrame, const std::string& onThumbFrame,
                                       const std::string& offThumbFrame, const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    _onThumbFrame = onThumbFrame;
    _offThumbFrame = offThumbFrame;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    _track = qe::Sprite::createWithSpriteFrameName(trackFrame);
    _thumb = qe::Sprite::createWithSpriteFrameName(_offOnLeft ? _offThumbFrame : _onThumbFrame);
    // The "on" picture is not shown yet, so its frame is looked up here to make creation fail
    // early, not the first switch to "on".
    if (!_track || !_thumb || !qe::SpriteFrameCache::getInstance()->getSpriteFrameByName(_onThumbFrame)) return false;
    const qe::Size track = _track->getContentSize();
    _track->setPosition(track.width * 0.5f, track.height * 0.5f);
    addChild(_track);
    qe::Rect box = _track->getBoundingBox();
    _thumb->setPosition(box.getMinX() + _thumb->getContentSize().width * 0.5f, box.getMidY());
    addChild(_thumb);
    setContentSize(track);
    return true;
}

void MenuItemSlideNode::setOn(bool on) {
    _on = on;
    if (_callback) _callback(this);
    _animationMoveThumb();
}

void MenuItemSlideNode::setOffOnLeft(bool offOnLeft) {
    if (offOnLeft == _offOnLeft) return;
    _offOnLeft = offOnLeft;
    _animationMoveThumb();
}

void MenuItemSlideNode::activate() {
    if (_enabled) _on = !_on;
    MenuItemSprite::activate();
    _animationMoveThumb();
}

void MenuItemSlideNode::_animationMoveThumb() {
    if (!_enabled) return;
    // The picture is swapped before the width is read, because the two pictures may differ in size
    // and the end position must suit the new one.
    _thumb->setSpriteFrame(_on ? _onThumbFrame : _offThumbFrame);
    const qe::Rect track = _track->getBoundingBox();
    const float half = _thumb->getContentSize().width * 0.5f;
    // Equal flags mean the right end: "on" with "off" at the left, or "off" with "off" at the
    // right. On a track from 0 to 100 with a thumb 40 wide, the centre goes to 80 there and to 20
    // otherwise.
    const float x = (_on == _offOnLeft) ? track.getMaxX() - half : track.getMinX() + half;
    ActionHelper::stepActionForNode(_thumb, kThumbMoveTag);
    qe::MoveTo* move = qe::MoveTo::create(kThumbMoveSeconds, qe::Vec2(x, track.getMidY()));
    // The tag is how the next call finds this move; two moves running at once would pull the thumb
    // to different ends.
    move->setTag(kThumbMoveTag);
    _thumb->runAction(move);
}
