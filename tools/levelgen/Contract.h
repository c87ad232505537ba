#pragma once
// The level contract as numbers: tile-set order and first ids, the tile ids
// the generator writes, and the hero's reach that bounds every set piece.
// content/levels/README.md explains each of them to level designers.

#include <string>

namespace levelgen {

// ---------------------------------------------------------------- map

constexpr int kTilePx = 54;       // square tiles; 27 points at content scale 2
constexpr int kTilePt = 27;
constexpr int kMapRows = 18;
constexpr int kLevelCount = 100;
constexpr int kWorldCount = 5;
constexpr int kStagesPerWorld = 20;

// Tile-sets, in file order. Image collections come after the atlas so that
// Tiled keeps these first ids when it saves (it numbers tile-sets one after
// the other), and "decoration" comes last because its tile count differs
// between worlds.
constexpr int kAtlasFirstGid = 1;
constexpr int kAtlasTileCount = 160;  // 16 columns x 10 rows
constexpr int kAtlasColumns = 16;
constexpr int kAtlasMargin = 2;
constexpr int kAtlasSpacing = 4;
constexpr int kAtlasImageW = 928;
constexpr int kAtlasImageH = 580;
constexpr int kEnemiesFirstGid = 161;  // local id k pictures marker 121 + k
constexpr int kEnemiesSlots = 30;
constexpr int kSpikesFirstGid = 191;   // local id k pictures spike 146 + k
constexpr int kSpikesSlots = 5;
constexpr int kDecorationFirstGid = 196;

// ---------------------------------------------------------------- tile ids

namespace id {
// ground
constexpr int kGrassTop = 8, kSoil = 9, kSoilA = 33, kSoilB = 34;
constexpr int kCornerLeft = 31, kCornerRight = 32;
constexpr int kStone = 51, kMetal = 55;
constexpr int kBridgeLeft = 115, kBridgeMid = 116, kBridgeRight = 117;
constexpr int kBrick = 10, kStoneBrick = 20, kCrateA = 17, kCrateB = 18, kCrateC = 19;
constexpr int kEdgeLeft = 47, kEdgeRight = 48, kEdgePlainA = 49, kEdgePlainB = 50;
constexpr int kSlopeUpLow = 2, kSlopeUpHigh = 3, kSlopeDownHigh = 4, kSlopeDownLow = 5;
constexpr int kSlopeUpFull = 11, kSlopeDownFull = 16;
constexpr int kFillUnderUp = 12, kFillUnderDown = 15, kFillUnderHalf = 21;  // no collision
constexpr int kLedge = 96;
constexpr int kRaisedA = 52, kRaisedB = 53, kRaisedC = 54;
constexpr int kBackWallA = 13, kBackWallB = 14;  // no collision; caves behind masks
constexpr int kTuft = 6, kFlowers = 7;            // scenery drawn from the atlas
// items
constexpr int kCoin = 71, kBullet = 72, kExtraTime = 73, kWeight = 75, kMagnet = 76, kShield = 77;
constexpr int kSpeedShoes = 78, kLife = 79, kSpringShoes = 80, kTreasure = 83;
// markers ("enemies" layer)
constexpr int kSpring = 81, kGoal = 121, kGear = 122, kTutorial = 123;
constexpr int kWalker = 124, kVerticalPatrol = 125, kHorizontalPatrol = 126, kShell = 127, kSpiky = 128;
constexpr int kRiser = 129, kChaser = 130, kSwooper = 131, kHopper = 132, kSpider = 133;
constexpr int kStart = 134, kCheckPoint = 135;
constexpr int kPlatformBreak = 136, kPlatformSink = 137, kPlatformHide = 138, kPlatformNormal = 139,
              kPlatformFall = 140;
constexpr int kSpike = 146, kSpikeUp = 147, kSpikeDown = 148, kLongSpikeUp = 149, kLongSpikeDown = 150;
} // namespace id

// ---------------------------------------------------------------- reach
// From the hero's physics (points, 60 Hz frames): run 4 pt/frame after a
// 16-frame run-up of 34 pt; a held jump rises 135 pt (5.0 tiles) and lands
// 220 pt (8.1 tiles) further at run speed; the best double jump rises
// 193 pt (7.1 tiles) or carries 336 pt (12.4 tiles); a spring lifts the feet
// about 224 pt (8.3 tiles) above the floor it stands on. Set pieces stay
// well inside these, so a later solver has slack.

constexpr int kMaxStepSingle = 3;   // tiles up with one jump (81 of 135 pt)
constexpr int kMaxStepDouble = 5;   // tiles up with the double jump (135 of 193 pt)
constexpr int kMaxGapSingle = 4;    // pit width in tiles (108 of 220 pt)
constexpr int kMaxGapDouble = 6;    // pit width with the double jump (162 of 336 pt)
constexpr int kSpringWall = 6;      // wall height a spring must clear (162 of 224 pt)
constexpr int kElevatorRise = 8;    // cliff only a lift climbs (216 pt > 193 pt)
constexpr int kMinLanding = 3;      // flat tiles after a gap or hazard
constexpr int kCorridorHeadroom = 5;  // floor to ceiling where a hop is needed
constexpr int kPlatformWidth = 3;   // tiles (162 x 40 px picture)
constexpr int kPlatformHeightPx = 40;

std::string worldAtlasSource(int world);  // "world%d/tileset.png"

} // namespace levelgen
