#include "actors/TutorialPointSprite.h"

TutorialPointSprite::~TutorialPointSprite() = default;
TutorialPointSprite* TutorialPointSprite::create(Player*, const qe::Vec2&) { return nullptr; }
bool TutorialPointSprite::initAt(Player*, const qe::Vec2&) { return false; }
void TutorialPointSprite::update(float) {}
void TutorialPointSprite::dispatchPauseEvent(const bool&) {}
void TutorialPointSprite::setPopUpMaker(PopUpMaker) {}
