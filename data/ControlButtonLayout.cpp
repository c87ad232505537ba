/*
 * Keeps the on-screen button arrangement in three arrays sharing one index per button, and moves
 * it between live nodes, computed defaults and a nested value map. Writing and reading both go
 * button by button through the same key table, so index and stored key must stay matched. The
 * defaults are worked out from the director's current safe area and content scale, so the director
 * has to be set up before they are asked for or compared against.
 */
#include "data/ControlButtonLayout.h"

#include "app/GameConstants.h"
#include "engine/2d/Director.h"
#include "engine/2d/Node.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr float kDefaultScale = 1.f;
constexpr float kFullOpacity = 255.f;
// Default arrangement, in pixels of the pictures (divided by the content scale).
constexpr float kButtonSidePx = 150.f;
constexpr float kLeftMarginPx = 20.f;
constexpr float kLeftRightGapPx = 30.f;
constexpr float kLowRowPx = 95.f;
constexpr float kJumpFromRightPx = 220.f;
constexpr float kThrowFromRightPx = 80.f;
constexpr float kThrowRowPx = 210.f;

// In the index order of positions, scales and opacities; a changed order would load stored entries
// into the wrong buttons.
const char* const kButtonKeys[ControlButtonLayout::kButtonCount] = {LAYOUT_BTN_LEFT, LAYOUT_BTN_RIGHT,
                                                                      LAYOUT_BTN_JUMP, LAYOUT_BTN_FIRE};

bool validIndex(int index) { return index >= 0 && index < ControlButtonLayout::kButtonCount; }

void skipSpaces(const char*& p) {
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
}

// strtof skips leading white space itself, so callers skip spaces only before punctuation. An
// unmoved end pointer means no number was there.
bool readFloat(const char*& p, float& out) {
    char* end = nullptr;
    out = std::strtof(p, &end);
    if (end == p) return false;
    p = end;
    return true;
}

// "{x,y}" with optional spaces; false for anything else.
bool parsePoint(const std::string& text, qe::Vec2& out) {
    const char* p = text.c_str();
    float x = 0.f, y = 0.f;
    skipSpaces(p);
    // If the text ends early, the character read is the terminator, the comparison fails and the
    // function returns before p is read again.
    if (*p++ != '{' || !readFloat(p, x)) return false;
    skipSpaces(p);
    if (*p++ != ',' || !readFloat(p, y)) return false;
    skipSpaces(p);
    if (*p++ != '}') return false;
    skipSpaces(p);
    if (*p != '\0') return false;
    // Written only once the whole text has matched, so a malformed string leaves the caller's
    // point as it was.
    out.set(x, y);
    return true;
}

// `value` inside the bounds whichever way round they come; below the lower
// one, or not a number, it becomes the lower one.
float between(float value, float a, float b) {
    const float lo = std::min(a, b), hi = std::max(a, b);
    // Phrased as a negation because every comparison with NaN is false, which sends NaN here too.
    if (!(value >= lo)) return lo;
    return value > hi ? hi : value;
}

// The buffer fits the longest finite pair exactly: sign, 39 digits, point and 5 decimals make 46
// characters, twice 92, plus 3 for braces and comma and 1 for the terminator is 96.
std::string formatPoint(const qe::Vec2& v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "{%.5f,%.5f}", static_cast<double>(v.x), static_cast<double>(v.y));
    return buffer;
}

} // namespace

ControlButtonLayout* ControlButtonLayout::create() {
    auto* layout = new ControlButtonLayout();
    layout->autorelease();
    return layout;
}

ControlButtonLayout::ControlButtonLayout() {
    scales.fill(kDefaultScale);
    opacities.fill(kFullOpacity);
}

const char* ControlButtonLayout::buttonKey(int index) { return validIndex(index) ? kButtonKeys[index] : nullptr; }

qe::Vec2 ControlButtonLayout::keepBoxInside(const qe::Vec2& centre, const qe::Size& size, const qe::Rect& area) {
    const float halfW = size.width * 0.5f, halfH = size.height * 0.5f;
    // A box 150 wide in an area from 0 to 100 gives bounds 75 and 25, which between() sorts into
    // 25 to 75.
    return qe::Vec2(between(centre.x, area.getMinX() + halfW, area.getMaxX() - halfW),
                    between(centre.y, area.getMinY() + halfH, area.getMaxY() - halfH));
}

void ControlButtonLayout::initDefault() {
    auto* director = qe::Director::getInstance();
    // Turns picture pixels into points: at content scale 2 the 150 px button is 75 points wide.
    const float px = 1.f / director->getContentScaleFactor();
    const qe::Rect safe = director->getSafeAreaRect();
    const float half = kButtonSidePx * px * 0.5f;
    // At content scale 1 with the safe area starting at 0, left lands at 75 + 20 = 95 and right at
    // 95 + 150 + 30 = 275.
    const float leftX = safe.getMinX() + half + kLeftMarginPx * px;
    const float rightX = leftX + half + half + kLeftRightGapPx * px;
    positions[0].set(leftX, kLowRowPx * px);
    positions[1].set(rightX, kLowRowPx * px);
    positions[2].set(safe.getMaxX() - kJumpFromRightPx * px, kLowRowPx * px);
    positions[3].set(safe.getMaxX() - kThrowFromRightPx * px, kThrowRowPx * px);
    scales.fill(kDefaultScale);
    opacities.fill(kFullOpacity);
}

bool ControlButtonLayout::isDefaultOfAnotherWidth() const {
    // The stored form keeps five decimals.
    constexpr float kSame = 0.01f;
    auto same = [](float a, float b) { return std::fabs(a - b) <= kSame; };
    // A plain local rather than create(), so nothing goes to the autorelease pool.
    ControlButtonLayout here;
    here.initDefault();
    for (int i = 0; i < kButtonCount; ++i) {
        if (!same(scales[i], here.scales[i]) || !same(opacities[i], here.opacities[i]) ||
            !same(positions[i].y, here.positions[i].y))
            return false;
    }
    const bool leftPair = same(positions[0].x, here.positions[0].x) && same(positions[1].x, here.positions[1].x);
    // The right pair keeps its offsets from the right side, wherever that was.
    const float shift = positions[2].x - here.positions[2].x;
    // With a safe area ending at 1000 here and at 1200 when stored, jump is 980 against 780 and
    // throw 1120 against 920: both shifted by 200, so the pair matches. A shift of 0 is this
    // window's own default and gives false.
    const bool rightPair = same(positions[3].x - here.positions[3].x, shift);
    return leftPair && rightPair && !same(shift, 0.f);
}

bool ControlButtonLayout::saveSettingForButton(qe::Node* node, int index) {
    if (!node || !validIndex(index)) return false;
    positions[index] = node->getPosition();
    scales[index] = node->getScale();
    opacities[index] = static_cast<float>(node->getOpacity());
    return true;
}

void ControlButtonLayout::buttonToValueMap(int index, qe::ValueMap& map) const {
    if (!validIndex(index)) return;
    qe::ValueMap button;
    button.emplace(LAYOUT_POSITION, qe::Value(formatPoint(positions[index])));
    button.emplace(LAYOUT_SCALE, qe::Value(scales[index]));
    button.emplace(LAYOUT_OPACITY, qe::Value(opacities[index]));
    // Assignment replaces an entry already in the map, where emplace would keep the old one.
    map[kButtonKeys[index]] = qe::Value(std::move(button));
}

void ControlButtonLayout::toValueMap(qe::ValueMap& map) const {
    for (int i = 0; i < kButtonCount; ++i) buttonToValueMap(i, map);
}

// Takes the button's own inner map, unlike buttonToValueMap, which is given the outer one.
void ControlButtonLayout::buttonFromValueMap(int index, const qe::ValueMap& map) {
    if (!validIndex(index)) return;
    auto scale = map.find(LAYOUT_SCALE);
    if (scale != map.end() && scale->second.getType() == qe::Value::Type::FLOAT) scales[index] = scale->second.asFloat();
    auto opacity = map.find(LAYOUT_OPACITY);
    if (opacity != map.end() && opacity->second.getType() == qe::Value::Type::FLOAT)
        opacities[index] = opacity->second.asFloat();
    auto position = map.find(LAYOUT_POSITION);
    if (position != map.end() && position->second.getType() == qe::Value::Type::STRING)
        parsePoint(position->second.asString(), positions[index]);
}

bool ControlButtonLayout::parseFromValueMap(const qe::ValueMap& map) {
    // All four entries are checked before anything changes, so at() below cannot throw and a
    // partial map never gives a half-loaded layout.
    for (const char* key : kButtonKeys) {
        auto it = map.find(key);
        if (it == map.end() || it->second.getType() != qe::Value::Type::MAP) return false;
    }
    for (int i = 0; i < kButtonCount; ++i) buttonFromValueMap(i, map.at(kButtonKeys[i]).asValueMap());
    return true;
}
