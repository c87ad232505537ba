#include "tools/levelgen/Generator.h"

#include "tools/levelgen/Contract.h"
#include "tools/levelgen/Rng.h"
#include "tools/levelgen/Scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace levelgen {

namespace {

struct FeatureInfo {
    Feature feature;
    const char* name;
    int intro;
};

// When each feature arrives: world 1 teaches the basics, each later world
// brings its own enemies, hazards and platforms one stage at a time.
const FeatureInfo kFeatures[] = {
    {Feature::Walker, "walker", 1},
    {Feature::Slope, "slopes", 1},
    {Feature::Breakable, "breakable blocks", 2},
    {Feature::Spring, "spring", 2},
    {Feature::ExtraTime, "extra time", 2},
    {Feature::Spike, "spikes", 3},
    {Feature::OneWay, "one-way ledges", 3},
    {Feature::Life, "extra life", 3},
    {Feature::HiddenRoom, "hidden room", 4},
    {Feature::Treasure, "treasure", 4},
    {Feature::PlatformNormal, "plain platform", 5},
    {Feature::Shell, "shell walker", 5},
    {Feature::Bullet, "projectiles", 6},
    {Feature::PathPlatform, "path platform", 7},
    {Feature::Shield, "shield", 8},
    {Feature::PlatformBreak, "breaking platform", 9},
    {Feature::HorizontalPatrol, "horizontal patrol", 10},
    {Feature::Spiky, "spiky walker", 21},
    {Feature::SpikeUp, "growing spikes", 22},
    {Feature::SpeedShoes, "speed shoes", 23},
    {Feature::PlatformSink, "sinking platform", 24},
    {Feature::Gear, "gear", 25},
    {Feature::Magnet, "magnet", 26},
    {Feature::Hopper, "hopper", 27},
    {Feature::PlatformFall, "falling platform", 28},
    {Feature::Riser, "riser", 29},
    {Feature::Weight, "weight", 30},
    {Feature::VerticalPatrol, "vertical patrol", 41},
    {Feature::SpikeDown, "ceiling spikes", 42},
    {Feature::SpringShoes, "spring shoes", 43},
    {Feature::PlatformHide, "shaking platform", 44},
    {Feature::Spider, "spider", 45},
    {Feature::Swooper, "swooper", 46},
    {Feature::Chaser, "chaser", 61},
    {Feature::LongSpikeUp, "long spikes", 62},
    {Feature::LongSpikeDown, "long ceiling spikes", 64},
};

const FeatureInfo& info(Feature f) {
    for (const auto& i : kFeatures)
        if (i.feature == f) return i;
    return kFeatures[0];
}

constexpr int kCapacity = 560;
constexpr int kMinGround = 2;
constexpr int kMaxGround = 9;
constexpr int kStartRun = 8;
constexpr int kEndRun = 12;
constexpr int kCheckPointSpacing = 70;
// The highest row a ledge or ground top takes: the hero standing on it still
// has two rows under the top of the map.
constexpr int kHighestLedge = kMapRows - 3;  // columns between check points, about
// The platform's picture is 40 px tall; its bottom sits this far below a
// surface when its top is level with it.
constexpr double kPlatformSink = double(kPlatformHeightPx) / kTilePx;

struct Tuning {
    int number, world, stage;
    int gapMax;      // widest pit to jump, tiles
    int enemyMax;    // enemies in one group
    int hazardMax;   // hazards in one group
    int length;      // columns aimed at
};

Tuning tuningFor(int n) {
    Tuning t;
    t.number = n;
    t.world = (n - 1) / kStagesPerWorld + 1;
    t.stage = (n - 1) % kStagesPerWorld + 1;
    const double d = (n - 1) / 99.0;  // 0 .. 1 over the campaign
    const double inWorld = (t.stage - 1) / 19.0;
    t.gapMax = t.world == 1 ? (t.stage < 6 ? 3 : kMaxGapSingle) : (t.world < 4 ? kMaxGapSingle : 5);
    t.enemyMax = 1 + int(d * 3 + inWorld);
    t.hazardMax = 2 + int(d * 3 + inWorld);
    t.length = 96 + int(n * 2.0) + int(inWorld * 20);
    return t;
}

bool breakable(int gid) { return gid == id::kBrick || (gid >= 17 && gid <= 20); }

class Builder {
public:
    Builder(Level& level, Rng& random, const Tuning& tuning)
        : lv(level), rng(random), t(tuning), surf(kCapacity, 0) {}

    Level& lv;
    Rng& rng;
    Tuning t;
    int x = 0;  // next column to build
    int h = 3;  // surface height in tiles (solid cells below it)
    std::vector<int> surf;
    std::set<Feature> used;
    std::set<Feature> available;
    int coins = 0;
    // Later worlds never build one piece twice in a row: a step of one tile
    // goes between.
    bool noRepeats = false;

    // Set pieces are named in the level in the order built; one built inside
    // another is part of it.
    int pieceDepth = 0;
    struct PieceMark {
        PieceMark(Builder& builder, const char* name) : b(builder) {
            if (b.pieceDepth++ == 0) {
                if (b.noRepeats && !b.lv.pieces().empty() && b.lv.pieces().back() == name) b.step();
                b.lv.addPiece(name);
            }
        }
        ~PieceMark() { --b.pieceDepth; }
        PieceMark(const PieceMark&) = delete;
        PieceMark& operator=(const PieceMark&) = delete;
        Builder& b;
    };

    bool has(Feature f) const { return available.count(f) != 0; }
    void use(Feature f) { used.insert(f); }

    // ---------------------------------------------------------- cells

    int soil() {
        const int r = rng.range(0, 99);
        return r < 84 ? id::kSoil : (r < 92 ? id::kSoilA : id::kSoilB);
    }
    void column(int top) {
        for (int yu = 0; yu < top; ++yu) lv.ground().set(x, yu, yu == top - 1 ? id::kGrassTop : soil());
        surf[size_t(x)] = top;
        ++x;
    }
    void flat(int n) {
        for (int i = 0; i < n; ++i) column(h);
    }
    void pit(int n) {
        for (int i = 0; i < n; ++i) surf[size_t(x++)] = 0;
    }
    void block(int cx, int yu, int gid) { lv.ground().set(cx, yu, gid); }
    int brick() const {
        static const int kByWorld[] = {id::kBrick, id::kCrateA, id::kStoneBrick, id::kCrateB, id::kCrateC};
        return kByWorld[t.world - 1];
    }
    int hardBlock() const { return t.world == 5 ? id::kMetal : id::kStone; }

    // False where the cell cannot take it.
    bool item(int cx, int yu, int gid) {
        const int g = lv.ground().at(cx, yu);
        if (g != 0 && !breakable(g)) return false;  // never buried in solid ground
        if (yu < 1 || cx >= kCapacity - 1) return false;
        if (lv.items().at(cx, yu) != 0) return false;
        lv.items().set(cx, yu, gid);
        if (gid == id::kCoin) ++coins;
        if (gid == id::kTreasure) coins += 15;
        return true;
    }
    void coin(int cx, int yu) { item(cx, yu, id::kCoin); }
    void marker(int cx, int yu, int gid) { lv.enemies().set(cx, yu, gid); }

    // Items that help with what follows, once they are known.
    void helper(Feature f, int cx, int yu) {
        static const std::array<std::pair<Feature, int>, 9> kIds = {{
            {Feature::Bullet, id::kBullet},
            {Feature::ExtraTime, id::kExtraTime},
            {Feature::Life, id::kLife},
            {Feature::Magnet, id::kMagnet},
            {Feature::Shield, id::kShield},
            {Feature::SpringShoes, id::kSpringShoes},
            {Feature::SpeedShoes, id::kSpeedShoes},
            {Feature::Treasure, id::kTreasure},
            {Feature::Weight, id::kWeight},
        }};
        if (!has(f)) return;
        for (const auto& [feature, gid] : kIds)
            // a prize that found its cell taken (a coin in the block) is
            // still owed to the world
            if (feature == f && item(cx, yu, gid)) use(f);
    }

    // ---------------------------------------------------------- coins

    void coinLine(int x0, int n, int yu) {
        for (int i = 0; i < n; ++i) coin(x0 + i, yu);
    }
    // An arc over `n` columns from `baseYu`, peaking `rise` higher.
    void coinArc(int x0, int n, int baseYu, int rise) {
        for (int i = 0; i < n; ++i) {
            const double s = std::sin(M_PI * (i + 0.5) / n);
            coin(x0 + i, baseYu + int(std::lround(rise * s)));
        }
    }

    void setHeight(int target) { h = std::clamp(target, kMinGround, maxGround); }

    // ---------------------------------------------------------- pieces

    void run(int len) {
        PieceMark mark(*this, "run");
        const int x0 = x;
        flat(len);
        const int r = rng.range(0, 5);
        if (r == 0) coinLine(x0 + 1, std::min(len - 2, rng.range(3, 5)), h);
        else if (r == 1 && len >= 6) coinArc(x0 + 1, 5, h + 1, 1);
    }

    // A pit; the far bank may be higher (only after short pits) or lower.
    void gap(int w, int dh = 0) {
        PieceMark mark(*this, "gap");
        flat(2);
        const int before = h;
        const int x0 = x;
        pit(w);
        if (dh > 0 && w > 3) dh = 0;
        setHeight(h + std::min(dh, 1));
        coinArc(x0, w, std::max(before, h) + 1, w >= 3 ? 2 : 1);
        flat(kMinLanding);
    }

    void stairs(bool up) {
        PieceMark mark(*this, "stairs");
        const int steps = rng.range(2, 3);
        for (int s = 0; s < steps; ++s) {
            const int dh = rng.range(1, 2) * (up ? 1 : -1);
            if (h + dh < kMinGround || h + dh > maxGround) break;
            setHeight(h + dh);
            const int w = rng.range(2, 3);
            const int x0 = x;
            flat(w);
            if (rng.chance(40)) coin(x0 + w / 2, h);
        }
    }

    void drop() {
        PieceMark mark(*this, "drop");
        if (h - 2 < kMinGround) {
            stairs(true);
            return;
        }
        flat(2);
        setHeight(std::min(h - 2, std::max(target(), h - 4)));
        const int x0 = x;
        flat(kMinLanding + 1);
        coinLine(x0, 3, h);
    }

    // Slopes up by `rise` tiles: full ones, or half ones two columns each.
    void rampUp(int rise, bool half, bool stone) {
        use(Feature::Slope);
        for (int i = 0; i < rise; ++i) {
            if (half) {
                column(h);
                block(x - 1, h - 1, i > 0 ? id::kFillUnderHalf : id::kSoil);
                block(x - 1, h, stone ? 94 : id::kSlopeUpLow);
                surf[size_t(x - 1)] = h + 1;
                column(h);
                block(x - 1, h - 1, i > 0 ? id::kFillUnderHalf : id::kSoil);
                block(x - 1, h, stone ? 95 : id::kSlopeUpHigh);
                surf[size_t(x - 1)] = h + 1;
            } else {
                column(h);
                block(x - 1, h - 1, i > 0 ? id::kFillUnderUp : id::kSoil);
                block(x - 1, h, id::kSlopeUpFull);
                surf[size_t(x - 1)] = h + 1;
            }
            ++h;
        }
        // the first top beside the slope is an edge the hero walks onto
        flat(1);
        block(x - 1, h - 1, stone ? 105 : id::kEdgeLeft);
    }

    void rampDown(int rise, bool half, bool stone) {
        use(Feature::Slope);
        flat(1);
        block(x - 1, h - 1, stone ? 107 : id::kEdgeRight);
        for (int i = 0; i < rise; ++i) {
            --h;
            const bool inner = i + 1 < rise;
            if (half) {
                column(h);
                block(x - 1, h - 1, inner ? id::kFillUnderHalf : id::kSoil);
                block(x - 1, h, stone ? 97 : id::kSlopeDownHigh);
                surf[size_t(x - 1)] = h + 1;
                column(h);
                block(x - 1, h - 1, inner ? id::kFillUnderHalf : id::kSoil);
                block(x - 1, h, stone ? 98 : id::kSlopeDownLow);
                surf[size_t(x - 1)] = h + 1;
            } else {
                column(h);
                block(x - 1, h - 1, inner ? id::kFillUnderDown : id::kSoil);
                block(x - 1, h, id::kSlopeDownFull);
                surf[size_t(x - 1)] = h + 1;
            }
        }
        flat(1);
    }

    // A ramp towards the height the level's profile wants here.
    void ramp(bool up) {
        PieceMark mark(*this, "ramp");
        const bool half = rng.chance(45);
        const int rise = half ? rng.range(1, 2) : rng.range(1, 3);
        const int room = up ? maxGround - h : h - kMinGround;
        if (room < 1) {
            run(4);
            return;
        }
        flat(1);
        const bool stone = half && rng.chance(35);
        if (up) rampUp(std::min(rise, room), half, stone);
        else rampDown(std::min(rise, room), half, stone);
        const int x0 = x;
        flat(rng.range(2, 4));
        if (rng.chance(50)) coinLine(x0, 2, h);
    }

    // Up and down slopes around a plateau.
    void slopeHill() {
        PieceMark mark(*this, "slopeHill");
        const bool half = rng.chance(50);
        const int rise = half ? rng.range(1, 2) : rng.range(1, 2);
        if (h + rise > maxGround) {
            run(4);
            return;
        }
        const bool stone = half && rng.chance(40);
        flat(1);
        rampUp(rise, half, stone);
        const int px0 = x;
        flat(rng.range(2, 5));
        if (stone)
            for (int cx = px0; cx < x; ++cx) block(cx, h - 1, 106);
        coinLine(px0, x - px0, h);
        rampDown(rise, half, stone);
        flat(1);
    }

    // The height the level's rolling profile wants at column x.
    int target() const {
        const double along = std::clamp(double(x) / std::max(t.length, 1), 0.0, 1.0);
        const double v = (profileKeys.empty() ? profileMid : keyHeight(along)) +
                         profileSwing * std::sin(2 * M_PI * x / profilePeriod + profilePhase) +
                         profileRipple * std::sin(2 * M_PI * x / (profilePeriod * 0.37) + 2 * profilePhase);
        return std::clamp(int(std::lround(v)), kMinGround, maxGround);
    }
    double profilePeriod = 90;
    double profilePhase = 0;
    // World 1 keeps to a low band; later worlds roll wider and higher.
    double profileMid = 5.5, profileSwing = 3.6, profileRipple = 1.2;
    // The middle of the profile over the level's length, when it is not
    // level: (share of the length, height) pairs in order, joined by lines.
    std::vector<std::pair<double, double>> profileKeys;
    double keyHeight(double along) const {
        if (along <= profileKeys.front().first) return profileKeys.front().second;
        for (size_t i = 1; i < profileKeys.size(); ++i) {
            const auto& [a0, h0] = profileKeys[i - 1];
            const auto& [a1, h1] = profileKeys[i];
            if (along <= a1) return a1 > a0 ? h0 + (h1 - h0) * (along - a0) / (a1 - a0) : h1;
        }
        return profileKeys.back().second;
    }
    int maxGround = kMaxGround;
    int startHeight = -1;  // the start's height, -1: drawn at random

    // A change of height, or a small obstacle, following the profile.
    void transition() {
        const int want = target();
        const bool up = want > h;
        if (std::abs(want - h) <= 1) {
            switch (rng.range(0, 3)) {
            case 0: slopeHill(); return;
            case 1: gap(rng.range(2, t.gapMax)); return;
            case 2: run(rng.range(3, 6)); return;
            default: ramp(rng.chance(50)); return;
            }
        }
        switch (rng.range(0, 3)) {
        case 0: stairs(up); return;
        case 1: ramp(up); return;
        case 2:
            if (!up) {
                drop();
                return;
            }
            [[fallthrough]];
        default: gap(rng.range(2, std::min(3, t.gapMax)), up ? 1 : -2); return;
        }
    }

    // A stone bridge over a pit.
    void bridge() {
        PieceMark mark(*this, "bridge");
        flat(2);
        const int len = rng.range(5, 9);
        for (int i = 0; i < len; ++i) {
            block(x, h - 1, i == 0 ? id::kBridgeLeft : (i == len - 1 ? id::kBridgeRight : id::kBridgeMid));
            surf[size_t(x)] = h;
            if (i % 2 == 1) coin(x, h + 1);
            ++x;
        }
        flat(2);
    }

    // One-way ledges over a run, coins and a prize on top.
    void ledges() {
        PieceMark mark(*this, "ledges");
        use(Feature::OneWay);
        const int len = rng.range(9, 12);
        const int x0 = x;
        flat(len);
        const int a = x0 + 2, b = x0 + len - 5;
        for (int cx = a; cx < a + 3; ++cx) block(cx, h + 2, id::kLedge);
        coinLine(a, 3, h + 3);
        if (h + 5 < kMapRows - 4) {
            for (int cx = b; cx < b + 3; ++cx) block(cx, h + 5, id::kLedge);
            coinLine(b, 2, h + 6);
            if (has(Feature::Treasure) && rng.chance(35)) {
                item(b + 2, h + 6, id::kTreasure);
                use(Feature::Treasure);
            } else {
                coin(b + 2, h + 6);
            }
        }
    }

    // Ledges up to a high plateau and back down.
    void climb() {
        PieceMark mark(*this, "climb");
        use(Feature::OneWay);
        if (h + 6 > kMaxGround + 3) {
            ledges();
            return;
        }
        const int base = h;
        flat(2);
        const int lx = x;
        flat(5);
        for (int cx = lx; cx < lx + 3; ++cx) block(cx, h + 2, id::kLedge);
        coin(lx + 1, h + 3);
        h = base + 6;
        const int px0 = x;
        const int plateau = rng.range(5, 8);
        flat(plateau);
        coinLine(px0 + 1, plateau - 2, h);
        if (rng.chance(50) && has(Feature::Life)) helper(Feature::Life, px0 + plateau - 1, h);
        h = base;
        flat(kMinLanding + 1);
    }

    // A wall only a spring clears.
    void springShaft() {
        PieceMark mark(*this, "springShaft");
        use(Feature::Spring);
        if (h + kSpringWall > kMaxGround + 5) setHeight(kMaxGround + 5 - kSpringWall);
        flat(3);
        marker(x - 1, h, id::kSpring);
        const int base = h;
        h = base + kSpringWall;
        const int px0 = x;
        const int plateau = rng.range(5, 7);
        flat(plateau);
        coinArc(px0, plateau, h, 1);
        h = base + rng.range(0, 2);
        flat(kMinLanding + 1);
    }

    // Breakable blocks overhead, some holding items.
    void blocks() {
        PieceMark mark(*this, "blocks");
        use(Feature::Breakable);
        const int len = rng.range(8, 12);
        const int x0 = x;
        flat(len);
        const int n = rng.range(3, std::min(6, len - 3));
        const int bx = x0 + (len - n) / 2;
        for (int i = 0; i < n; ++i) block(bx + i, h + 3, brick());
        // the hidden ones: coins and, now and then, a power-up
        for (int i = 0; i < n; ++i) {
            if (rng.chance(45)) coin(bx + i, h + 3);
        }
        coinLine(bx, n, h + 4);
        if (rng.chance(40)) {
            static const Feature kPrizes[] = {Feature::Life, Feature::Shield, Feature::Magnet, Feature::SpeedShoes,
                                              Feature::ExtraTime};
            const Feature f = kPrizes[rng.range(0, 4)];
            helper(f, bx + n / 2, h + 3);
        }
    }

    // A breakable wall to jump or to shoot open; coins wait inside.
    void breakWall() {
        PieceMark mark(*this, "breakWall");
        use(Feature::Breakable);
        flat(2);
        if (has(Feature::Bullet)) helper(Feature::Bullet, x - 2, h);
        flat(2);
        const int thick = rng.range(1, 2);
        const int x0 = x;
        flat(thick);
        for (int cx = x0; cx < x0 + thick; ++cx)
            for (int yu = h; yu < h + 3; ++yu) {
                block(cx, yu, brick());
                if (rng.chance(35)) coin(cx, yu);
            }
        surf[size_t(x0)] = h + 3;
        if (thick == 2) surf[size_t(x0 + 1)] = h + 3;
        flat(kMinLanding);
    }

    // A plateau with a cave behind a mask layer.
    void hiddenRoom(bool withTutorial) {
        PieceMark mark(*this, "hiddenRoom");
        use(Feature::HiddenRoom);
        if (h + 4 > kMaxGround + 2) setHeight(h - 2);
        flat(3);
        if (withTutorial) marker(x - 2, h, id::kTutorial);
        const int base = h;
        const int width = rng.range(9, 12);
        const bool tunnel = rng.chance(60);
        const int caveEnd = tunnel ? width : width - 2;  // columns of cave inside the plateau
        const int x0 = x;
        h = base + 3;
        flat(width);
        Layer& mask = lv.addMask();
        for (int i = 0; i < caveEnd; ++i) {
            const int cx = x0 + i;
            for (int yu = base; yu < base + 2; ++yu) {
                lv.ground().set(cx, yu, 0);
                mask.set(cx, yu, soil());
                lv.back().set(cx, yu, (cx + yu) % 3 == 0 ? id::kBackWallB : id::kBackWallA);
            }
        }
        coinLine(x0 + 1, caveEnd - 3, base);
        if (has(Feature::Treasure) && rng.chance(70)) {
            item(x0 + caveEnd - 2, base, id::kTreasure);
            use(Feature::Treasure);
        } else if (has(Feature::Life)) {
            helper(Feature::Life, x0 + caveEnd - 2, base);
        }
        coinLine(x0 + 1, width - 2, h);
        h = base;
        flat(3);
    }

    // A pit crossed on marker platforms of one kind.
    void platformCrossing(int kind) {
        PieceMark mark(*this, "platformCrossing");
        const int k = rng.range(1, kind == id::kPlatformBreak || kind == id::kPlatformHide ? 3 : 2);
        const int g = 2;
        const int w = kPlatformWidth * k + g * (k + 1);
        flat(2);
        const int a = x;
        pit(w);
        for (int i = 0; i < k; ++i) {
            const int px = a + g + i * (kPlatformWidth + g);
            // sinking kinds stay level; the others may step up one tile
            const int yu = (kind == id::kPlatformSink || kind == id::kPlatformFall) ? h : h + (i % 2);
            marker(px, yu, kind);
            coinLine(px, kPlatformWidth, yu + 1);
        }
        flat(kMinLanding);
    }

    // Cuts the columns [x0, x0 + n) down to the height `top`; the items on
    // their old surface come down with it.
    void lowerPlateau(int x0, int n, int top) {
        for (int cx = x0; cx < x0 + n; ++cx) {
            const int old = surf[size_t(cx)];
            for (int yu = top; yu < old; ++yu) lv.ground().set(cx, yu, 0);
            lv.ground().set(cx, top - 1, id::kGrassTop);
            surf[size_t(cx)] = top;
            const int gid = lv.items().at(cx, old);
            if (gid != 0) {
                lv.items().set(cx, old, 0);
                lv.items().set(cx, top, gid);
            }
        }
    }

    // A pit crossed by a platform on a route of the "objects" group.
    void pathCrossing() {
        PieceMark mark(*this, "pathCrossing");
        use(Feature::PathPlatform);
        const int style = rng.range(0, 2);
        if (style == 1 && h + kElevatorRise <= kMaxGround + 5) {
            // a lift up a cliff
            flat(3);
            const int a = x;
            pit(kPlatformWidth);
            // World 1's cliff is one the double jump clears with room to
            // spare, so the lift is a help rather than a frame-exact leap
            // off it; it is cut down after it is built, so that the draws
            // of the rest of the level stay the same.
            const int rise = t.world == 1 ? kMaxStepDouble : kElevatorRise;
            PathObject p;
            p.points = {{double(a), h - kPlatformSink}, {double(a), h + rise - kPlatformSink}};
            lv.paths().push_back(p);
            coinLine(a, kPlatformWidth, h + 4);
            const int base = h;
            h = base + kElevatorRise;
            const int px0 = x;
            const int plateau = rng.range(5, 7);
            flat(plateau);
            coinLine(px0 + 1, plateau - 2, h);
            if (rise < kElevatorRise) lowerPlateau(px0, plateau, base + rise);
            h = base + rng.range(0, 2);
            flat(kMinLanding + 1);
            return;
        }
        flat(2);
        // World 1's pit is one the double jump clears too, so that a ride
        // missed by a frame is not a fall.
        const int w = t.world == 1 ? rng.range(5, kMaxGapDouble) : rng.range(8, 12);
        const int a = x;
        pit(w);
        const int before = h;
        PathObject p;
        if (style == 2 && h + 3 <= kMaxGround) {
            // rising diagonal to a higher bank
            p.points = {{double(a), before - kPlatformSink}, {double(a + w - kPlatformWidth), before + 3 - kPlatformSink}};
            setHeight(before + 3);
        } else {
            p.points = {{double(a), before - kPlatformSink}, {double(a + w - kPlatformWidth), before - kPlatformSink}};
        }
        lv.paths().push_back(p);
        coinArc(a + 1, w - 2, std::max(before, h) + 1, 1);
        flat(kMinLanding);
    }

    // Spikes along a run: static or growing ones.
    void spikeField(int kind) {
        PieceMark mark(*this, "spikeField");
        const int len = rng.range(11, 16);
        const int x0 = x;
        flat(len);
        int cx = x0 + 3;
        int placed = 0;
        while (cx < x0 + len - kMinLanding && placed < t.hazardMax + 1) {
            const int n = kind == id::kSpike ? rng.range(1, 2) : 1;
            for (int i = 0; i < n; ++i) marker(cx + i, h, kind);
            coinArc(cx - 1, n + 2, h + 1, 1);
            cx += n + rng.range(3, 4);
            ++placed;
        }
    }

    // A low ceiling with things hanging from it: spikes and spiders.
    void ceilingCorridor(bool spikes, bool spiders) {
        PieceMark mark(*this, "ceilingCorridor");
        if (h + kCorridorHeadroom + 2 > kMapRows - 2) setHeight(kMapRows - 4 - kCorridorHeadroom);
        flat(2);
        const int len = rng.range(10, 15);
        const int x0 = x;
        flat(len);
        for (int cx = x0; cx < x0 + len; ++cx) {
            block(cx, h + kCorridorHeadroom, hardBlock());
            block(cx, h + kCorridorHeadroom + 1, id::kGrassTop);
        }
        int cx = x0 + 2;
        bool turn = false;
        while (cx < x0 + len - 2) {
            const bool spider = spiders && (!spikes || turn);
            if (spider) {
                marker(cx, h + kCorridorHeadroom - 1, id::kSpider);
                use(Feature::Spider);
                cx += 4;
            } else {
                marker(cx, h + kCorridorHeadroom - 1, id::kSpikeDown);
                use(Feature::SpikeDown);
                cx += 3;
            }
            turn = !turn;
        }
        coinLine(x0 + 1, len - 2, h);
        flat(2);
    }

    // Long spikes hanging over small pits in a tall corridor.
    void longSpikeCorridor() {
        PieceMark mark(*this, "longSpikeCorridor");
        use(Feature::LongSpikeDown);
        const int headroom = 7;
        if (h + headroom + 2 > kMapRows - 2) setHeight(kMapRows - 4 - headroom);
        flat(3);
        const int x0 = x;
        const int pits = rng.range(2, 3);
        for (int i = 0; i < pits; ++i) {
            flat(2);
            const int sx = x;
            pit(2);
            marker(sx, h + headroom - 1, id::kLongSpikeDown);
            flat(2);
            coin(x - 1, h);
        }
        for (int cx = x0; cx < x; ++cx) {
            block(cx, h + headroom, hardBlock());
            block(cx, h + headroom + 1, id::kGrassTop);
        }
        flat(kMinLanding);
    }

    void longSpikeRow() {
        PieceMark mark(*this, "longSpikeRow");
        use(Feature::LongSpikeUp);
        const int len = rng.range(12, 16);
        const int x0 = x;
        flat(len);
        for (int cx = x0 + 3; cx < x0 + len - kMinLanding; cx += rng.range(5, 6)) {
            marker(cx, h, id::kLongSpikeUp);
            coin(cx - 2, h);
        }
    }

    void gearPass() {
        PieceMark mark(*this, "gearPass");
        use(Feature::Gear);
        const int len = rng.range(12, 16);
        const int x0 = x;
        flat(len);
        int placed = 0;
        for (int cx = x0 + 3; cx + 2 < x0 + len - kMinLanding && placed < t.hazardMax; cx += rng.range(5, 6)) {
            // on the floor to jump, or hanging to walk under
            const bool hanging = rng.chance(40);
            marker(cx, hanging ? h + 2 : h, id::kGear);
            coinLine(cx, 2, hanging ? h : h + 3);
            ++placed;
        }
    }

    void riserRow() {
        PieceMark mark(*this, "riserRow");
        use(Feature::Riser);
        const int len = rng.range(12, 15);
        const int x0 = x;
        flat(len);
        int placed = 0;
        for (int cx = x0 + 3; cx < x0 + len - kMinLanding && placed < t.hazardMax; cx += rng.range(5, 6)) {
            marker(cx, h, id::kRiser);
            coin(cx, h + 5);
            ++placed;
        }
    }

    // Vertical patrollers between the floor and a floating block.
    void patrolShaft() {
        PieceMark mark(*this, "patrolShaft");
        use(Feature::VerticalPatrol);
        if (h + 6 > kMapRows - 3) setHeight(kMapRows - 9);
        const int n = rng.range(1, std::min(3, t.enemyMax));
        flat(2);
        for (int i = 0; i < n; ++i) {
            const int cx = x + 1;
            flat(5);
            block(cx, h + 5, hardBlock());
            block(cx + 1, h + 5, hardBlock());
            marker(cx, h + 2, id::kVerticalPatrol);
            coin(cx + 3, h);
        }
        flat(kMinLanding);
    }

    // A walled run with a group of enemies of the kinds given.
    void enemyRun(std::vector<int> kinds) {
        PieceMark mark(*this, "enemyRun");
        const bool patrol = std::find(kinds.begin(), kinds.end(), id::kHorizontalPatrol) != kinds.end();
        const bool chaser = std::find(kinds.begin(), kinds.end(), id::kChaser) != kinds.end();
        flat(1);
        if (chaser) helper(Feature::Bullet, x - 1, h);
        else if (rng.chance(30)) helper(Feature::Shield, x - 1, h);
        const int len = std::max(10, 4 * int(kinds.size()) + rng.range(4, 7));
        const int wallH = patrol ? 2 : 1;
        const int x0 = x;
        flat(len);
        for (int yu = h; yu < h + wallH; ++yu) {
            block(x0, yu, hardBlock());
            block(x0 + len - 1, yu, hardBlock());
        }
        surf[size_t(x0)] = surf[size_t(x0 + len - 1)] = h + wallH;
        int cx = x0 + len - 3;
        for (int kind : kinds) {
            // a horizontal patrol flies a tile up: standing on the floor it would
            // see the floor row under its box and turn on the spot
            int yu = kind == id::kHorizontalPatrol ? h + 1 : h;
            if (kind == id::kChaser) yu = h + 3;
            if (kind == id::kSwooper) yu = h + 5;
            marker(cx, yu, kind);
            cx -= 4;
            if (cx < x0 + 2) cx = x0 + 2;
        }
        coinArc(x0 + 2, len - 4, h + 2, 1);
        flat(2);
    }

    void checkPoint() {
        flat(2);
        marker(x, h, id::kCheckPoint);
        flat(3);
    }

    // The double-jump lesson: a step taller than one jump reaches.
    void highStep(bool withTutorial) {
        PieceMark mark(*this, "highStep");
        if (h + kMaxStepDouble > kMaxGround + 3) setHeight(kMaxGround + 3 - kMaxStepDouble);
        flat(4);
        if (withTutorial) marker(x - 3, h, id::kTutorial);
        coin(x - 1, h + 3);
        coin(x - 1, h + 5);
        const int base = h;
        h = base + kMaxStepDouble;
        const int px0 = x;
        flat(rng.range(4, 6));
        coinLine(px0, 3, h);
        h = base + rng.range(0, 1);
        flat(kMinLanding + 1);
    }

    void powerUpRun(Feature f) {
        PieceMark mark(*this, "powerUpRun");
        flat(2);
        helper(f, x, h);
        flat(3);
    }

    void start() {
        profilePeriod = rng.range(70, 120);
        profilePhase = rng.range(0, 628) / 100.0;
        h = rng.range(3, 5);
        if (startHeight >= 0) h = startHeight;
        flat(kStartRun);
        marker(2, h, id::kStart);
    }

    void finishLevel() {
        flat(kEndRun);
        marker(x - 7, h, id::kGoal);
        coinLine(x - 11, 3, h);
    }

    // ---------------------------------------------------------- later worlds' pieces

    // One tile up or down towards the profile: what goes between two pieces
    // of one kind.
    void step() {
        lv.addPiece("step");
        int dh = target() > h ? 1 : -1;
        if (h + dh < kMinGround || h + dh > maxGround) dh = -dh;
        flat(1);
        setHeight(h + dh);
        flat(2);
    }

    // The prize of a high place: the treasure while the level has none, else
    // a life or a coin.
    void prize(int cx, int yu) {
        if (has(Feature::Treasure) && !used.count(Feature::Treasure)) {
            item(cx, yu, id::kTreasure);
            use(Feature::Treasure);
        } else if (has(Feature::Life) && rng.chance(40)) {
            helper(Feature::Life, cx, yu);
        } else {
            coin(cx, yu);
        }
    }

    // A cave of two rows carved into solid ground at columns x0 .. x0 + w - 1,
    // its floor at height `floorH`, behind a mask of its own, coins inside:
    // a side room for those who walk into what looks like a wall.
    void alcove(int x0, int w, int floorH) {
        use(Feature::HiddenRoom);
        Layer& mask = lv.addMask();
        for (int cx = x0; cx < x0 + w; ++cx)
            for (int yu = floorH; yu < floorH + 2; ++yu) {
                lv.ground().set(cx, yu, 0);
                mask.set(cx, yu, soil());
                lv.back().set(cx, yu, (cx + yu) % 3 == 0 ? id::kBackWallB : id::kBackWallA);
            }
        coinLine(x0, w - 1, floorH);
    }

    // A diagonal of one-way ledges from the floor up to row `topYu`, each at
    // most one jump above the last, a wide ledge with a prize at the top; the
    // floor below runs on, so the climb is a route of its own that comes back
    // down to it.
    void ledgeTower(const char* name, int topYu) {
        PieceMark mark(*this, name);
        use(Feature::OneWay);
        lv.addUpperRoute();
        flat(2);
        const int floorYu = h - 1;
        topYu = std::clamp(topYu, floorYu + 5, kHighestLedge);
        const int rise = topYu - floorYu;
        const int steps = (rise + kMaxStepSingle - 1) / kMaxStepSingle;
        const int x0 = x;
        const int len = steps * kPlatformWidth + 5 + kMinLanding;
        flat(len);
        int cx = x0 + 1;
        for (int i = 1; i <= steps; ++i) {
            const int yu = floorYu + (rise * i + steps - 1) / steps;
            const int w = i == steps ? 5 : kPlatformWidth;
            for (int k = 0; k < w; ++k) block(cx + k, yu, id::kLedge);
            if (i == steps) {
                coinLine(cx, 3, yu + 1);
                prize(cx + 3, yu + 1);
            } else {
                coin(cx + 1, yu + 1);
            }
            cx += w;
        }
        coinLine(x0 + 2, 3, h);
    }

    // A stepped tower of ground up to the top rows that every run climbs,
    // coins and a prize on its flat top, then steps or a sheer drop down.
    void groundTower(const char* name, int topH, int topWidth, bool sheer) {
        PieceMark mark(*this, name);
        const int base = h;
        topH = std::min(topH, kHighestLedge + 1);
        flat(2);
        while (h < topH) {
            h = std::min(topH, h + kMaxStepSingle);
            const int x0 = x;
            flat(kPlatformWidth);
            coin(x0 + 1, h);
        }
        const int px0 = x;
        flat(topWidth);
        coinLine(px0, topWidth - 1, h);
        prize(px0 + topWidth - 1, h);
        const int low = std::clamp(base, kMinGround, maxGround);
        if (!sheer)
            while (h - kMaxStepSingle > low) {
                h -= kMaxStepSingle;
                flat(kPlatformWidth);
            }
        // after a sheer drop, a side room in the tower's foot
        if (sheer && has(Feature::HiddenRoom) && topWidth >= 4 && topH - low >= 4) alcove(x - 3, 3, low);
        h = low;
        const int x1 = x;
        flat(kMinLanding + 1);
        coinLine(x1 + 1, 2, h);
    }

    // A lower route with hazards of kind `lowKind` (spikes, or walking
    // enemies) and, over it, a line of one-way ledges reached by a ledge at
    // its start, with the coins; a raised stretch on top where the map has
    // room. Both routes meet again at the end.
    void upperRoute(const char* name, int lowKind) {
        PieceMark mark(*this, name);
        use(Feature::OneWay);
        lv.addUpperRoute();
        const int lineUp = 5;  // the line's row above the floor: the corridor headroom
        if (h - 1 + lineUp > kHighestLedge - 1) setHeight(kHighestLedge - lineUp);
        flat(2);
        const int len = rng.range(22, 28);
        const int x0 = x;
        flat(len);
        const int lineYu = h - 1 + lineUp;
        for (int cx = x0 + 1; cx < x0 + 4; ++cx) block(cx, h + 2, id::kLedge);
        coin(x0 + 2, h + 3);
        const int a = x0 + 4, b = x0 + len - 3;
        for (int cx = a; cx < b; ++cx) block(cx, lineYu, id::kLedge);
        for (int cx = a + 1; cx < b; cx += 2) coin(cx, lineYu + 1);
        if (lineYu + 3 <= kHighestLedge) {
            const int r0 = a + (b - a) / 2 - 2;
            for (int cx = r0; cx < r0 + 4; ++cx) block(cx, lineYu + 3, id::kLedge);
            coinLine(r0, 3, lineYu + 4);
            prize(r0 + 3, lineYu + 4);
        }
        // the hazards below, with room to land between them
        int placed = 0;
        for (int cx = x0 + 6; cx < x0 + len - kMinLanding - 1 && placed < t.hazardMax + 1; cx += rng.range(5, 7)) {
            const int yu = lowKind == id::kHorizontalPatrol ? h + 1 : h;
            marker(cx, yu, lowKind);
            ++placed;
        }
        if (lowKind == id::kSpike || lowKind == id::kSpikeUp) use(lowKind == id::kSpike ? Feature::Spike : Feature::SpikeUp);
        else use(Feature::Walker);
        flat(kMinLanding);
    }

    // Up onto a shelf, then down into a well to the lowest floor, with coins
    // on the way down and at the bottom, and out over a low bank.
    // A shelf of -1 is a little below the highest ground; a shaft's is the top.
    void descentWell(const char* name, int wellWidth, bool spikeAtBottom, int shelfH = -1) {
        PieceMark mark(*this, name);
        const int shelf = std::max(h, shelfH >= 0 ? shelfH : maxGround - 2);
        flat(2);
        while (h < shelf) {
            h = std::min(shelf, h + 2);
            const int x0 = x;
            flat(kPlatformWidth);
            coin(x0 + 1, h);
        }
        const int sx = x;
        flat(4);
        coinLine(sx, 3, h);
        const int top = h;
        h = kMinGround;
        const int wx = x;
        // a side room in the shelf's foot, at the bottom of the well
        if (has(Feature::HiddenRoom) && top - h >= 4) alcove(wx - 3, 3, h);
        flat(wellWidth);
        for (int yu = h + 2; yu < top; yu += 2) coin(wx + 1, yu);
        coinLine(wx, wellWidth, h);
        if (spikeAtBottom && wellWidth >= 7) {
            marker(wx + wellWidth / 2, h, id::kSpike);
            use(Feature::Spike);
        }
        h = kMinGround + kMaxStepSingle;
        flat(kMinLanding + 1);
    }

    // Steps up to `topH` that stay up: the end of a level that climbs all
    // the way, its goal on the summit.
    void summit(const char* name, int topH) {
        PieceMark mark(*this, name);
        flat(2);
        while (h < topH) {
            h = std::min(topH, h + kMaxStepSingle);
            const int x0 = x;
            flat(kPlatformWidth + 1);
            coin(x0 + 1, h);
        }
    }
};

// ---------------------------------------------------------------- passes

// Grass-top corners where the ground ends, and nothing left floating.
void shapeCorners(Level& lv, const std::vector<int>& surf, int width) {
    for (int x = 0; x < width; ++x) {
        const int top = surf[size_t(x)];
        if (top <= 0 || lv.ground().at(x, top - 1) != id::kGrassTop) continue;
        const int left = x > 0 ? surf[size_t(x - 1)] : top;
        const int right = x + 1 < width ? surf[size_t(x + 1)] : top;
        if (left < top) lv.ground().set(x, top - 1, id::kCornerLeft);
        else if (right < top) lv.ground().set(x, top - 1, id::kCornerRight);
    }
}

bool columnClear(const Level& lv, int x, int yu0, int rows) {
    for (int yu = yu0; yu < yu0 + rows; ++yu)
        if (lv.ground().at(x, yu) != 0 || lv.enemies().at(x, yu) != 0) return false;
    return true;
}

// Scenery on flat stretches, tufts in the grass, clouds in the sky.
void decorate(Level& lv, Rng& rng, const std::vector<int>& surf, int width) {
    const int w = lv.world();
    static const Scenery kGround[] = {Scenery::Bush, Scenery::Tree, Scenery::Rock, Scenery::Sign,
                                      Scenery::Flowers, Scenery::Grass, Scenery::Fence, Scenery::BigRock,
                                      Scenery::Snowman, Scenery::Crystal, Scenery::Mushroom};
    int x = 3;
    while (x < width - 4) {
        const int top = surf[size_t(x)];
        const int g = top > 0 ? lv.ground().at(x, top - 1) : 0;
        if (g != id::kGrassTop && g != id::kBridgeMid) {
            ++x;
            continue;
        }
        Scenery kind = kGround[rng.range(0, 10)];
        if (sceneryGid(w, kind) == 0) kind = Scenery::Bush;
        const int span = sceneryWidthTiles(kind);
        bool ok = x + span < width;
        for (int i = 0; ok && i < span; ++i)
            ok = surf[size_t(x + i)] == top && columnClear(lv, x + i, top, 4) && lv.items().at(x + i, top) == 0 &&
                 lv.ground().at(x + i, top - 1) != 0;
        if (ok && rng.chance(55)) {
            lv.decoration().set(x, top, sceneryGid(w, kind));
            x += span + rng.range(2, 6);
        } else {
            if (ok && rng.chance(30)) lv.decoration().set(x, top, rng.chance(50) ? id::kTuft : id::kFlowers);
            x += 1;
        }
    }
    for (int cx = rng.range(2, 8); cx < width - 8; cx += rng.range(9, 16)) {
        int high = 0;
        for (int i = 0; i < 8 && cx + i < width; ++i) high = std::max(high, surf[size_t(cx + i)]);
        const int yu = std::min(kMapRows - 3, high + rng.range(7, 10));
        bool clear = true;
        for (int i = 0; i < 8; ++i)
            if (!columnClear(lv, cx + i, std::max(0, yu - 2), 5)) clear = false;
        if (clear) lv.decoration().set(cx, yu, sceneryGid(w, Scenery::Cloud));
    }
}

// ---------------------------------------------------------------- composing

std::vector<int> enemyKindsAvailable(const Builder& b) {
    static const std::pair<Feature, int> kKinds[] = {
        {Feature::Walker, id::kWalker},       {Feature::Shell, id::kShell},
        {Feature::Spiky, id::kSpiky},         {Feature::HorizontalPatrol, id::kHorizontalPatrol},
        {Feature::Hopper, id::kHopper},       {Feature::Swooper, id::kSwooper},
        {Feature::Chaser, id::kChaser},
    };
    std::vector<int> out;
    for (const auto& [f, gid] : kKinds)
        if (b.has(f)) out.push_back(gid);
    return out;
}

Feature featureOfEnemy(int gid) {
    switch (gid) {
    case id::kShell: return Feature::Shell;
    case id::kSpiky: return Feature::Spiky;
    case id::kHorizontalPatrol: return Feature::HorizontalPatrol;
    case id::kHopper: return Feature::Hopper;
    case id::kSwooper: return Feature::Swooper;
    case id::kChaser: return Feature::Chaser;
    default: return Feature::Walker;
    }
}

void enemyGroup(Builder& b, int lead) {
    std::vector<int> pool = enemyKindsAvailable(b);
    const int n = b.rng.range(1, b.t.enemyMax);
    std::vector<int> kinds;
    if (lead != 0) kinds.push_back(lead);
    while (int(kinds.size()) < n) kinds.push_back(b.rng.pick(pool));
    for (int k : kinds) b.use(featureOfEnemy(k));
    b.enemyRun(kinds);
}

int platformIdOf(Feature f) {
    switch (f) {
    case Feature::PlatformBreak: return id::kPlatformBreak;
    case Feature::PlatformSink: return id::kPlatformSink;
    case Feature::PlatformHide: return id::kPlatformHide;
    case Feature::PlatformFall: return id::kPlatformFall;
    default: return id::kPlatformNormal;
    }
}

// Builds a piece that shows feature `f`.
void featurePiece(Builder& b, Feature f) {
    switch (f) {
    case Feature::Walker:
    case Feature::Shell:
    case Feature::Spiky:
    case Feature::HorizontalPatrol:
    case Feature::Hopper:
    case Feature::Swooper:
    case Feature::Chaser: {
        static const std::pair<Feature, int> kLead[] = {
            {Feature::Walker, id::kWalker}, {Feature::Shell, id::kShell}, {Feature::Spiky, id::kSpiky},
            {Feature::HorizontalPatrol, id::kHorizontalPatrol}, {Feature::Hopper, id::kHopper},
            {Feature::Swooper, id::kSwooper}, {Feature::Chaser, id::kChaser}};
        for (const auto& [lf, gid] : kLead)
            if (lf == f) enemyGroup(b, gid);
        return;
    }
    case Feature::VerticalPatrol: b.patrolShaft(); return;
    case Feature::Gear: b.gearPass(); return;
    case Feature::Riser: b.riserRow(); return;
    case Feature::Spider: b.ceilingCorridor(b.has(Feature::SpikeDown) && b.rng.chance(50), true); return;
    case Feature::Spike:
        b.use(Feature::Spike);
        b.spikeField(id::kSpike);
        return;
    case Feature::SpikeUp:
        b.use(Feature::SpikeUp);
        b.spikeField(id::kSpikeUp);
        return;
    case Feature::SpikeDown: b.ceilingCorridor(true, b.has(Feature::Spider) && b.rng.chance(50)); return;
    case Feature::LongSpikeUp: b.longSpikeRow(); return;
    case Feature::LongSpikeDown: b.longSpikeCorridor(); return;
    case Feature::PlatformBreak:
    case Feature::PlatformSink:
    case Feature::PlatformHide:
    case Feature::PlatformNormal:
    case Feature::PlatformFall:
        b.use(f);
        b.platformCrossing(platformIdOf(f));
        return;
    case Feature::PathPlatform: b.pathCrossing(); return;
    case Feature::Spring: b.springShaft(); return;
    case Feature::HiddenRoom: b.hiddenRoom(false); return;
    case Feature::Breakable:
        if (b.rng.chance(50)) b.blocks();
        else b.breakWall();
        return;
    case Feature::OneWay:
        if (b.rng.chance(50)) b.ledges();
        else b.climb();
        return;
    case Feature::Slope: b.slopeHill(); return;
    case Feature::Treasure:
        if (b.has(Feature::HiddenRoom) && b.rng.chance(50)) b.hiddenRoom(false);
        else b.ledges();
        if (!b.used.count(Feature::Treasure)) b.powerUpRun(Feature::Treasure);
        return;
    case Feature::SpringShoes:
        // before a climb the shoes make easy
        b.powerUpRun(f);
        b.climb();
        return;
    case Feature::Weight:
        // items drop out of the ledges above
        b.powerUpRun(f);
        b.ledges();
        return;
    case Feature::Magnet:
        b.powerUpRun(f);
        b.blocks();
        return;
    case Feature::SpeedShoes:
        b.powerUpRun(f);
        b.run(b.rng.range(10, 14));
        b.gap(std::min(b.t.gapMax, 4));
        return;
    case Feature::Shield:
        b.powerUpRun(f);
        if (b.has(Feature::Spike)) b.spikeField(id::kSpike);
        else enemyGroup(b, 0);
        return;
    case Feature::Bullet:
        b.powerUpRun(f);
        b.breakWall();
        return;
    case Feature::ExtraTime:
    case Feature::Life: b.powerUpRun(f); return;
    case Feature::Count: return;
    }
}

// A piece chosen for variety, leaning to what the world has brought.
void randomPiece(Builder& b, int& last) {
    struct Choice {
        int kind, weight;
    };
    // early levels are gentler: fewer pits, more plain running
    const int pits = b.t.number < 10 ? 5 : 10;
    std::vector<Choice> choices = {{0, 6}, {1, pits}, {2, 6}, {3, 5}, {4, 3}, {5, 3}, {6, 10}, {7, 7}};
    if (b.has(Feature::OneWay)) choices.push_back({8, 4});
    if (b.has(Feature::Breakable)) choices.push_back({9, 5});
    if (b.has(Feature::Spring)) choices.push_back({10, 2});
    if (b.has(Feature::HiddenRoom)) choices.push_back({11, 2});
    if (b.has(Feature::PlatformNormal)) choices.push_back({12, 5});
    if (b.has(Feature::PathPlatform)) choices.push_back({13, 3});
    if (b.has(Feature::Spike)) choices.push_back({14, 7});
    int total = 0;
    for (auto& c : choices) {
        if (c.kind == last) c.weight = 0;
        total += c.weight;
    }
    int r = b.rng.range(0, total - 1);
    int kind = 0;
    for (const auto& c : choices) {
        if (r < c.weight) {
            kind = c.kind;
            break;
        }
        r -= c.weight;
    }
    last = kind;
    switch (kind) {
    case 0: b.run(b.rng.range(4, 8)); break;
    case 1: b.gap(b.rng.range(2, b.t.gapMax), b.rng.range(-2, 1)); break;
    case 2: b.transition(); break;
    case 3: b.slopeHill(); break;
    case 4: b.transition(); break;
    case 5: b.bridge(); break;
    case 6: enemyGroup(b, 0); break;
    case 7: {
        // a hazard the world knows
        std::vector<Feature> hazards;
        for (Feature f : {Feature::Gear, Feature::Riser, Feature::Spider, Feature::SpikeUp, Feature::SpikeDown,
                          Feature::LongSpikeUp, Feature::LongSpikeDown, Feature::VerticalPatrol})
            if (b.has(f)) hazards.push_back(f);
        if (hazards.empty()) b.gap(b.rng.range(2, b.t.gapMax));
        else featurePiece(b, b.rng.pick(hazards));
        break;
    }
    case 8: featurePiece(b, Feature::OneWay); break;
    case 9: featurePiece(b, Feature::Breakable); break;
    case 10: b.springShaft(); break;
    case 11: b.hiddenRoom(false); break;
    case 12: {
        std::vector<Feature> kinds;
        for (Feature f : {Feature::PlatformNormal, Feature::PlatformBreak, Feature::PlatformSink,
                          Feature::PlatformHide, Feature::PlatformFall})
            if (b.has(f)) kinds.push_back(f);
        featurePiece(b, b.rng.pick(kinds));
        break;
    }
    case 13: b.pathCrossing(); break;
    default:
        b.use(Feature::Spike);
        b.spikeField(id::kSpike);
        break;
    }
}

// The landmarks of a world, in the order its levels bring them: the upper
// route, the high place, the low one.
struct Landmark {
    enum Kind { Route, LedgeTower, GroundTower, Well, Shaft } kind;
    const char* name;
    int param;  // route: the kind below; well: its width
};

const std::vector<Landmark>& landmarksOf(int world) {
    static const std::vector<Landmark> kByWorld[] = {
        {},
        {{Landmark::Route, "duneRoute", id::kSpike}, {Landmark::GroundTower, "mesa", 6}, {Landmark::Well, "sandWell", 3}},
        {{Landmark::Route, "glacierRoute", id::kSpikeUp}, {Landmark::LedgeTower, "iceTower", 0},
         {Landmark::Well, "crevasse", 3}},
        {{Landmark::Route, "canopy", id::kWalker}, {Landmark::LedgeTower, "treeClimb", 0},
         {Landmark::Well, "sinkhole", 5}},
        {{Landmark::Route, "lavaRoute", id::kSpikeUp}, {Landmark::GroundTower, "ashSpire", 3},
         {Landmark::Well, "caldera", 7}},
    };
    return kByWorld[std::clamp(world, 1, kWorldCount) - 1];
}

// A world's shaft: from the top rows straight down to the lowest floor.
Landmark shaftOf(int world) {
    static const char* const kNames[] = {"shaft", "sandShaft", "iceShaft", "rootShaft", "ventShaft"};
    return {Landmark::Shaft, kNames[std::clamp(world, 1, kWorldCount) - 1], 3};
}

void landmark(Builder& b, const Landmark& m) {
    switch (m.kind) {
    case Landmark::Shaft: b.descentWell(m.name, m.param, false, kHighestLedge + 1); return;
    case Landmark::Route: b.upperRoute(m.name, m.param); return;
    case Landmark::LedgeTower: b.ledgeTower(m.name, kHighestLedge); return;
    case Landmark::GroundTower: b.groundTower(m.name, kHighestLedge + 1, m.param, m.param > 3); return;
    case Landmark::Well: b.descentWell(m.name, m.param, m.param >= 7); return;
    }
}

// An enemy group of the kinds given, in that order from the right.
void enemies(Builder& b, std::vector<int> kinds) {
    for (int k : kinds) b.use(featureOfEnemy(k));
    b.enemyRun(std::move(kinds));
}

// The last stage of worlds 2 to 5, laid out piece by piece: each world's
// landmarks at their grandest, what the world brought in between, rests
// before the landmarks, and what the world still owes in the middle.
void showpiece(Builder& b, int world, const std::vector<Feature>& owed) {
    auto owedHere = [&] {
        for (Feature f : owed) featurePiece(b, f);
    };
    switch (world) {
    case 2:  // the mesas: a route over the dunes, two towers, a sand well between
        b.run(6);
        b.upperRoute("duneRoute", id::kSpike);
        b.gearPass();
        enemies(b, {id::kSpiky, id::kHopper});
        b.run(7);
        b.groundTower("mesa", kHighestLedge + 1, 8, true);
        b.checkPoint();
        b.use(Feature::PlatformSink);
        b.platformCrossing(id::kPlatformSink);
        b.riserRow();
        b.descentWell("sandWell", 3, false);
        owedHere();
        b.checkPoint();
        featurePiece(b, Feature::SpeedShoes);
        b.use(Feature::PlatformFall);
        b.platformCrossing(id::kPlatformFall);
        b.use(Feature::SpikeUp);
        b.spikeField(id::kSpikeUp);
        featurePiece(b, Feature::Weight);
        featurePiece(b, Feature::Magnet);
        b.run(6);
        b.groundTower("mesa", kHighestLedge + 1, 10, false);
        break;
    case 3:  // the glacier: a spire of ice ledges at each end, a crevasse in the middle
        b.run(5);
        b.ledgeTower("iceTower", kHighestLedge);
        b.ceilingCorridor(true, true);
        b.patrolShaft();
        b.run(6);
        b.upperRoute("glacierRoute", id::kSpikeUp);
        b.checkPoint();
        b.use(Feature::PlatformHide);
        b.platformCrossing(id::kPlatformHide);
        enemies(b, {id::kSwooper, id::kWalker});
        b.descentWell("crevasse", 3, false);
        owedHere();
        b.checkPoint();
        featurePiece(b, Feature::SpringShoes);
        b.gearPass();
        b.riserRow();
        b.run(6);
        b.upperRoute("glacierRoute", id::kSpikeUp);
        b.checkPoint();
        enemies(b, {id::kSpiky, id::kSwooper, id::kHopper});
        b.run(5);
        b.ledgeTower("iceTower", kHighestLedge);
        break;
    case 4:  // the canopy: routes through the treetops over the jungle floor
        b.run(5);
        b.upperRoute("canopy", id::kWalker);
        enemies(b, {id::kChaser});
        b.longSpikeRow();
        b.run(6);
        b.ledgeTower("treeClimb", kHighestLedge);
        b.checkPoint();
        b.longSpikeCorridor();
        b.descentWell("sinkhole", 5, false);
        b.pathCrossing();
        b.run(6);
        b.upperRoute("canopy", id::kWalker);
        owedHere();
        b.checkPoint();
        b.hiddenRoom(false);
        b.ceilingCorridor(true, true);
        enemies(b, {id::kChaser, id::kHopper});
        b.use(Feature::PlatformHide);
        b.platformCrossing(id::kPlatformHide);
        b.run(5);
        b.ledgeTower("treeClimb", kHighestLedge);
        break;
    default:  // the caldera: up the ash spire, down into the crater, out over lava routes
        b.run(5);
        b.groundTower("ashSpire", kHighestLedge + 1, 3, false);
        b.gearPass();
        enemies(b, {id::kChaser, id::kSpiky});
        b.run(6);
        b.descentWell("caldera", 7, true);
        b.checkPoint();
        b.longSpikeCorridor();
        b.upperRoute("lavaRoute", id::kSpikeUp);
        b.use(Feature::PlatformBreak);
        b.platformCrossing(id::kPlatformBreak);
        b.riserRow();
        owedHere();
        b.checkPoint();
        b.ceilingCorridor(true, true);
        enemies(b, {id::kHopper, id::kSwooper, id::kShell});
        b.patrolShaft();
        b.run(6);
        b.upperRoute("lavaRoute", id::kSpikeUp);
        b.checkPoint();
        b.longSpikeRow();
        b.use(Feature::PlatformFall);
        b.platformCrossing(id::kPlatformFall);
        b.run(6);
        b.groundTower("ashSpire", kHighestLedge + 1, 4, false);
        break;
    }
}

// How a level of the later worlds is shaped as a whole, so that the levels
// of one world read apart: the height of its ground, where it starts and
// ends, which landmarks it has.
enum class Style { Rolling, Low, Tall, Descent, Climb, Hill, Valley, TwinPeaks, Terraces, Cave, TwinRoutes };

// The styles of stages 1 to 19 of a world: each a few times, shuffled, no
// style twice in a row.
std::vector<Style> stylesOf(int world, uint64_t seed) {
    std::vector<Style> out;
    const std::pair<Style, int> kCounts[] = {
        {Style::Rolling, 3}, {Style::Low, 1},       {Style::Tall, 2},     {Style::Descent, 2},
        {Style::Climb, 2},   {Style::Hill, 2},      {Style::Valley, 2},   {Style::TwinPeaks, 1},
        {Style::Terraces, 1}, {Style::Cave, 2},     {Style::TwinRoutes, 1}};
    for (const auto& [style, n] : kCounts) out.insert(out.end(), size_t(n), style);
    Rng rng(seed * 0x2545f4914f6cdd1dull + uint64_t(world) * 0xda942042e4dd58b5ull);
    rng.shuffle(out);
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i] == out[i - 1])
            for (size_t j = 0; j < out.size(); ++j) {
                const bool fitsHere = out[j] != out[i - 1] && (i + 1 >= out.size() || out[j] != out[i + 1]);
                const bool fitsThere = (j == 0 || out[j - 1] != out[i]) && (j + 1 >= out.size() || out[j + 1] != out[i]);
                if (j != i && fitsHere && fitsThere) {
                    std::swap(out[i], out[j]);
                    break;
                }
            }
    return out;
}

// The landmarks of one level, in order: the world's own, reshuffled every
// round, some left out or doubled as the style asks; never one twice in a row.
std::vector<Landmark> landmarkOrder(Style style, int world, Rng& rng) {
    std::vector<Landmark> kinds;
    for (const Landmark& m : landmarksOf(world)) {
        const bool tall = m.kind == Landmark::LedgeTower || m.kind == Landmark::GroundTower;
        if (style == Style::Cave && tall) continue;  // no room under the ceiling
        if (style == Style::Descent && tall) continue;
        if (style == Style::Valley && m.kind == Landmark::Well) continue;  // the valley is low enough
        if (style == Style::Climb && m.kind == Landmark::Well) continue;
        if (style == Style::Climb && m.kind == Landmark::GroundTower) continue;  // it would come down again
        kinds.push_back(m);
    }
    if (style == Style::Tall || style == Style::Descent || style == Style::Valley || style == Style::Terraces)
        kinds.push_back(shaftOf(world));
    // now and then a level goes without one of its world's landmarks
    if (kinds.size() > 2 && (style == Style::Rolling || style == Style::Low) && rng.chance(40))
        kinds.erase(kinds.begin() + 1 + rng.range(0, int(kinds.size()) - 2));
    std::vector<Landmark> out;
    for (int round = 0; round < 6; ++round) {
        std::vector<Landmark> r = kinds;
        rng.shuffle(r);
        // the upper route comes early, so that even a short level has one
        if (round == 0 && r.size() > 2 && r[0].kind != Landmark::Route && r[1].kind != Landmark::Route)
            for (size_t i = 2; i < r.size(); ++i)
                if (r[i].kind == Landmark::Route) std::swap(r[i], r[size_t(rng.range(0, 1))]);
        if (!out.empty() && r.size() > 1 && r.front().kind == out.back().kind) std::swap(r.front(), r.back());
        if (style == Style::TwinRoutes) {
            // a route every other landmark
            for (const Landmark& m : r)
                if (m.kind != Landmark::Route) {
                    out.push_back(landmarksOf(world).front());
                    out.push_back(m);
                }
        } else {
            out.insert(out.end(), r.begin(), r.end());
        }
    }
    return out;
}

// A cave's ceiling over columns [from, to): solid from its underside to the
// top of the map, the underside well above the hero's highest jump from
// anything standable near it and above every item, marker and platform route;
// where the map has no room for it, the sky shows through.
void caveCeiling(Level& lv, Rng& rng, int from, int to) {
    constexpr int kJumpRoom = 7;   // over a surface: a held jump rises 5 tiles
    constexpr int kThingRoom = 3;  // over an item or a marker
    constexpr int kReach = 4;      // columns on each side that count
    std::vector<int> need(size_t(std::max(to, 0)) + 1, 0);
    for (int x = from; x < to; ++x)
        for (int yu = 0; yu < kMapRows; ++yu) {
            if (lv.ground().at(x, yu) != 0) need[size_t(x)] = std::max(need[size_t(x)], yu + 1 + kJumpRoom);
            if (lv.items().at(x, yu) != 0 || lv.enemies().at(x, yu) != 0)
                need[size_t(x)] = std::max(need[size_t(x)], yu + 1 + kThingRoom);
        }
    for (const PathObject& p : lv.paths())
        for (const auto& q : p.points)
            for (int x = int(q.x); x < int(q.x) + kPlatformWidth + 1; ++x)
                if (x >= from && x < to) need[size_t(x)] = std::max(need[size_t(x)], int(q.yu) + 1 + kJumpRoom);
    const int hard = lv.world() == 5 ? id::kMetal : id::kStone;
    for (int x = from; x < to; ++x) {
        int under = 0;
        for (int i = std::max(from, x - kReach); i < std::min(to, x + kReach + 1); ++i) under = std::max(under, need[size_t(i)]);
        if (under > kMapRows - 2) continue;
        for (int yu = under; yu < kMapRows; ++yu) {
            const int r = rng.range(0, 99);
            lv.ground().set(x, yu, yu == under ? hard : (r < 84 ? id::kSoil : (r < 92 ? id::kSoilA : id::kSoilB)));
        }
    }
}

Level compose(int number, uint64_t seed, const std::set<Feature>& usedInWorld, std::set<Feature>& usedOut) {
    Level lv(number, kCapacity);
    Rng rng(seed * 0x100000001b3ull + uint64_t(number) * 0x9e3779b97f4a7c15ull);
    const Tuning t = tuningFor(number);
    Builder b(lv, rng, t);
    for (const auto& i : kFeatures)
        if (i.intro <= number) b.available.insert(i.feature);

    // What this level must show: what it introduces, then its share of
    // what the world has not shown yet.
    std::vector<Feature> fresh, owed;
    for (const auto& i : kFeatures) {
        if (i.intro == number) fresh.push_back(i.feature);
        else if (i.intro < number && !usedInWorld.count(i.feature)) owed.push_back(i.feature);
    }
    rng.shuffle(owed);
    const int stagesLeft = kStagesPerWorld - t.stage + 1;
    const size_t share = (owed.size() + size_t(stagesLeft) - 1) / size_t(stagesLeft);
    owed.resize(std::min(owed.size(), share + (t.stage > 3 ? 1 : 0)));

    const bool scripted = t.world >= 2 && t.stage == kStagesPerWorld;
    const Style style = t.world >= 2 && !scripted ? stylesOf(t.world, seed)[size_t(t.stage - 1)] : Style::Rolling;
    if (t.world >= 2) {
        b.noRepeats = true;
        b.maxGround = t.world == 2 ? kMaxGround + 1 : kMaxGround + 2;
        b.profileMid = 6.5;
        b.profileSwing = 4.6;
        b.profileRipple = 1.4;
        // the high styles stand on ground up to a few rows under the top
        constexpr int kHighGround = kHighestLedge - 2;
        const double lo = kMinGround + 1, hi = kHighGround;
        auto jitter = [&](double lowest, double highest) { return lowest + (highest - lowest) * rng.range(0, 100) / 100.0; };
        auto& keys = b.profileKeys;
        switch (style) {
        case Style::Low:
            b.profileMid = 3, b.profileSwing = 1.0, b.profileRipple = 0.6;
            break;
        case Style::Tall:
            b.maxGround = kHighGround;
            b.profileMid = 10.5, b.profileSwing = 1.8;
            break;
        case Style::Descent:  // from the top down, steeply early or late
            keys = {{0, hi}, {jitter(0.25, 0.75), jitter(lo + 2, hi - 2)}, {1, lo}};
            b.startHeight = kHighGround;
            break;
        case Style::Climb:  // up all the way to a summit
            keys = {{0, lo}, {jitter(0.25, 0.75), jitter(lo + 2, hi - 2)}, {1, hi}};
            b.startHeight = kMinGround;
            break;
        case Style::Hill:
            keys = {{0, lo}, {jitter(0.25, 0.75), hi}, {1, lo}};
            break;
        case Style::Valley:
            keys = {{0, hi - 1}, {jitter(0.25, 0.75), lo}, {1, hi - 1}};
            b.startHeight = kHighGround - 2;
            break;
        case Style::TwinPeaks: {
            const double p = jitter(0.2, 0.35), q = jitter(0.65, 0.8);
            keys = {{0, lo}, {p, hi}, {(p + q) / 2, lo}, {q, hi - 1}, {1, lo}};
            break;
        }
        case Style::Terraces:  // three broad shelves, each higher
            keys = {{0, lo}, {0.3, lo}, {0.36, lo + 4}, {0.62, lo + 4}, {0.68, hi}, {1, hi}};
            break;
        case Style::Cave:
            b.maxGround = kMaxGround - 2;
            b.profileMid = 5, b.profileSwing = 2.5, b.profileRipple = 0.8;
            break;
        case Style::TwinRoutes:
            b.profileSwing = 3;
            break;
        case Style::Rolling: break;
        }
        if (!keys.empty()) {
            b.maxGround = kHighGround;
            b.profileSwing = 0.8, b.profileRipple = 0.6;
        }
    }
    b.start();
    int last = -1;
    if (t.world == 1 && t.stage == 1) b.highStep(true);
    const bool tutorialHidden = t.world == 1 && t.stage == 4;
    std::vector<Feature> agenda = fresh;
    agenda.insert(agenda.end(), owed.begin(), owed.end());
    size_t next = 0;
    int nextCheckPoint = std::min(kCheckPointSpacing, t.length / 2);
    int sinceAgenda = 0;
    // Later worlds go in phrases: tension (what the level must show, or a
    // hazard or enemy group), a rest, then a landmark of the world; how many
    // pieces of tension and how long a rest vary, so that the landmarks of
    // one world fall at new places.
    const std::vector<Landmark> landmarks =
        t.world >= 2 && !scripted ? landmarkOrder(style, t.world, rng) : std::vector<Landmark>{};
    int beat = 0;
    int tension = t.world >= 2 && !scripted ? rng.range(1, 3) : 0;
    size_t nextLandmark = 0;
    if (scripted) {
        showpiece(b, t.world, std::vector<Feature>(agenda.begin() + long(next), agenda.end()));
        next = agenda.size();
    }
    while (!scripted && !landmarks.empty() && (b.x < t.length || next < agenda.size()) && b.x < kCapacity - 80) {
        if (b.x >= nextCheckPoint && b.x < t.length - 30) {
            b.checkPoint();
            nextCheckPoint = b.x + kCheckPointSpacing;
            continue;
        }
        if (beat < tension) {
            if (next < agenda.size()) featurePiece(b, agenda[next++]);
            else randomPiece(b, last);
        } else if (beat == tension) {
            b.run(rng.range(3, 8));
        } else {
            landmark(b, landmarks[nextLandmark++ % landmarks.size()]);
            beat = -1;
            tension = rng.range(1, 3);
        }
        ++beat;
        // the ground keeps to the style's profile
        if (std::abs(b.target() - b.h) >= 2 || rng.chance(50)) b.transition();
    }
    while (!scripted && (b.x < t.length || next < agenda.size()) && b.x < kCapacity - 80) {
        if (b.x >= nextCheckPoint && b.x < t.length - 30) {
            b.checkPoint();
            nextCheckPoint = b.x + kCheckPointSpacing;
            continue;
        }
        if (next < agenda.size() && sinceAgenda >= 1) {
            const Feature f = agenda[next++];
            if (f == Feature::HiddenRoom && tutorialHidden) b.hiddenRoom(true);
            else featurePiece(b, f);
            sinceAgenda = 0;
        } else {
            randomPiece(b, last);
            ++sinceAgenda;
        }
        // the ground rolls on between set pieces
        if (rng.chance(65)) b.transition();
    }
    // the things every level has: a power-up or two where they help
    if (t.length > 150 && b.has(Feature::ExtraTime)) b.powerUpRun(Feature::ExtraTime);
    if (b.rng.chance(50) && b.has(Feature::Life)) b.powerUpRun(Feature::Life);
    if (style == Style::Climb) b.summit("summit", kHighestLedge - 1);
    b.finishLevel();

    const int width = b.x;
    if (style == Style::Cave) caveCeiling(lv, rng, kStartRun, width - kEndRun / 2);
    shapeCorners(lv, b.surf, width);
    decorate(lv, rng, b.surf, width);
    lv.finish(width);
    // Time: a run at half speed over every column, plus slack for waiting.
    const int seconds = 60 + int(width * 0.55);
    lv.setLevelTime((seconds + 9) / 10 * 10);
    usedOut = b.used;
    return lv;
}

} // namespace

const char* featureName(Feature f) { return info(f).name; }
int introLevel(Feature f) { return info(f).intro; }

std::vector<Level> generateCampaign(uint64_t seed) {
    std::vector<Level> out;
    for (int w = 1; w <= kWorldCount; ++w) {
        std::set<Feature> usedInWorld;
        for (int s = 1; s <= kStagesPerWorld; ++s) {
            std::set<Feature> used;
            out.push_back(compose((w - 1) * kStagesPerWorld + s, seed, usedInWorld, used));
            usedInWorld.insert(used.begin(), used.end());
        }
    }
    return out;
}

} // namespace levelgen
