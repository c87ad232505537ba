/*
 * Hangs a stretched thread between its own position, the top end, and a point just above a
 * spider's middle. Creation only prepares the picture and the first target; after that each
 * position notice recomputes webTargetY and either hides the thread or stretches it.
 */
#include "actors/SpiderWeb.h"

#include "actors/StaticEnemy.h"
#include "engine/2d/Director.h"

#include <cmath>

namespace {

const char* const kWebFrame = "images/enemies/spider_web.png";
// The stretchable middle of the picture, design points.
constexpr float kCapX = 1.f, kCapY = 1.f, kCapWidth = 2.f, kCapHeight = 2.f;
constexpr double kAboveSpiderMiddle = 10.0;  // design points
constexpr double kMinStretch = 5.0;          // design points; shorter changes leave the length as it was

double contentScale() {
    float scale = qe::Director::getInstance()->getContentScaleFactor();
    return scale > 0.f ? double(scale) : 1.0;
}

float targetFor(const qe::Node* spider) {
    return float(double(spider->getBoundingBox().getMidY()) - kAboveSpiderMiddle / contentScale());
}

} // namespace

SpiderWeb::~SpiderWeb() = default;

SpiderWeb* SpiderWeb::create(StaticEnemy* spider) {
    auto* web = new SpiderWeb();
    return qe::createWith(web, web->initForSpider(spider));
}

bool SpiderWeb::initForSpider(StaticEnemy* spider) {
    if (!spider || !initWithSpriteFrameName(kWebFrame)) return false;
    const float scale = float(contentScale());
    setCapInsets(qe::Rect(kCapX / scale, kCapY / scale, kCapWidth / scale, kCapHeight / scale));
    webTargetY = targetFor(spider);
    return true;
}

void SpiderWeb::subjectNotifyUpdate(const qe::Node* spider, const qe::Vec2&) {
    if (!spider) return;
    webTargetY = targetFor(spider);
    const float top = getPositionY();
    // With the spider at or above the top, the top is moved to the target, so the thread stretches
    // from there once the spider sinks again.
    if (top <= webTargetY) {
        setVisible(false);
        setPositionY(webTargetY);
        return;
    }
    setVisible(true);
    const float length = std::fabs(webTargetY - top);
    if (double(length) <= kMinStretch / contentScale()) return;
    setScaleY(1.f);
    // A length of 100 over a picture 20 high gives a scale of 5.
    setScaleY(length / getContentSize().height);
}
