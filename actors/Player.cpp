#include "actors/Player.h"

const std::array<int, 4> Player::standTimes = {0, 20, 40, 60};
const std::array<int, 7> Player::runTimes = {0, 10, 20, 30, 40, 50, 60};
const std::array<int, 13> Player::fastRunTimes = {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60};
const std::array<int, 12> Player::fastRunFrames = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5};

Player::Player(float x, float y, float w, float h, float insetLeft_, float insetRight_, float insetTop_,
               float insetBottom_, const qe::Size& tileSize_, int rows, int cols)
    : GameObject(x, y, w, h, insetLeft_, insetRight_, insetTop_, insetBottom_, tileSize_, rows, cols) {}

Player::~Player() = default;

Player* Player::create(float, float, float, float, float, float, float, float, const qe::Size&, int, int) {
    return nullptr;
}

bool Player::init(float, float, float, float, float, float, float, float, const qe::Size&, int, int) { return false; }
void Player::onButtonLeftEvent(bool) {}
void Player::onButtonRightEvent(bool) {}
void Player::onButtonJumpTouched() {}
void Player::onButtonJumpReleased() {}
void Player::update(float, TiledLayer*, TiledLayer*, std::vector<TiledLayer*>, qe::Vector<Enemy*>&,
                    qe::Vector<StaticEnemy*>&, qe::Vector<Platform*>&, qe::Vector<MovingItemSprite*>&,
                    const qe::Vec2&) {}
void Player::resolveMaskTileCollisions(TiledLayer*) {}
void Player::resolveTileCollisions(bool, TiledLayer*) {}
void Player::resolveItemCollisions(TiledLayer*) {}
void Player::eatItem(const int&) {}
void Player::hurt(const bool&) {}
void Player::landing() { GameObject::landing(); }
bool Player::addComponent(qe::Component* component) { return qe::Sprite::addComponent(component); }
void Player::updateComponents(const float&) {}
void Player::syncPosition() {}
void Player::setPosition(const qe::Vec2& p) { qe::Sprite::setPosition(p); }
void Player::setPosition(float x, float y) { setPosition(qe::Vec2(x, y)); }
void Player::notifyObserver(PositionObserver* observer) const { notifyPosition(observer, this, getPosition()); }
void Player::setAnimationState(ANIMATION state, int frame) { GameObject::setAnimationState(state, frame); }
void Player::resolveFrame(int) {}
void Player::advanceAnimationFrame() {}
void Player::setBoostIndicator(BoostIndicator) {}
void Player::playSound(const std::string&) const {}
