/*
 * Checks the collision rules that moving objects share, one stage at a time.
 * populateCollisionTileArray lists the tiles under a box in collidableTiles, tileIntersectionTest
 * turns one tile into a Collision, and gatherTileContacts picks the best wall, floor and slope
 * among them. The rules after that decide which of these contacts count and what they do to
 * position, speed and state. Apart from the broad phase, which reads a real tile layer, the tests
 * fill a stage's input by hand, so a failure points at that stage alone. The seeded random source
 * is checked at the end.
 */
#include "actors/CollisionFlags.h"
#include "actors/GameObject.h"
#include "toolkit/GameRandom.h"
#include "tests/actors/ActorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace qbtest;
using F = CollisionFlags;

namespace {

// Cases print as their names in failure messages.
using qbtest::operator<<;

// A GameObject with nothing of its own: the shared physics alone.
class Box : public GameObject {
public:
    // All insets are zero, so the collision box is the whole rectangle and the numbers in the
    // cases can be read directly. The default map is 10 x 10 tiles of 10 points.
    Box(float x, float y, float w, float h, float tileSide = 10.f, int rows = 10, int cols = 10)
        : GameObject(x, y, w, h, 0, 0, 0, 0, qe::Size(tileSide, tileSide), rows, cols) {}
    void notifyObserver(PositionObserver*) const override {}
};

// The position is the lower left corner with y upwards: a tile at (10, 10) has its top at 20.
StaticObject tileAt(float x, float y, float side = 10.f) { return StaticObject(qe::Vec2(x, y), qe::Size(side, side)); }

// --- Narrow phase -----------------------------------------------------------------------

struct NarrowCase {
    std::string name;
    qe::Vec2 box;  // 10 x 10 at this corner, against the tile at (10, 10)
    // Says which faces of the tile push; a contact through a face without its bit is no hit.
    uint16_t flags;
    bool hit;
    // The shift that takes the box out of the tile: a box at y 19 is 1 deep in a top at 20, so (0,
    // 1).
    qe::Vec2 offset;
    // The direction the box is pushed, not the face it met on itself: running into the tile's left
    // face sets left.
    bool left, right, down, up;
};

class NarrowPhase : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(NarrowPhase, TestsOneTileAgainstTheBox) {
    const NarrowCase& c = GetParam();
    Box box(c.box.x, c.box.y, 10, 10);
    StaticObject tile = tileAt(10, 10);
    Collision out;
    // The case must stop here on a wrong answer, as the values below mean something only for a
    // hit.
    ASSERT_EQ(box.tileIntersectionTest(&tile, out, c.flags), c.hit);
    if (!c.hit) return;
    EXPECT_NEAR(out.offset.x, c.offset.x, 1e-4f);
    EXPECT_NEAR(out.offset.y, c.offset.y, 1e-4f);
    EXPECT_EQ(out.pushLeft, c.left);
    EXPECT_EQ(out.pushRight, c.right);
    EXPECT_EQ(out.pushDown, c.down);
    EXPECT_EQ(out.pushUp, c.up);
    // The flags travel with the contact, so that later stages can tell a slope from a block
    // without the tile.
    EXPECT_EQ(out.tileFlags, c.flags);
}

// Two thirds up a 10-point tile that starts at 10, about 16.67. A box at y 6 has its top at 16 and
// does not reach it; at y 7.5 the top is 17.5 and is pushed down by about 0.83.
const float kRaisedBottom = 10.f + 20.f / 3.f;

// The shallower overlap picks the axis: at (10, 19) the box overlaps 10 wide and 1 high, so it
// goes up. At (1, 1) both overlaps are 1, which is still a hit but has no direction and no offset.
INSTANTIATE_TEST_SUITE_P(
    Faces, NarrowPhase,
    ::testing::Values(
        NarrowCase{"EdgesTouchingSideways", {0, 10}, F::SOLID, false, {}, false, false, false, false},
        NarrowCase{"StandingExactlyOnTheTop", {10, 20}, F::SOLID, false, {}, false, false, false, false},
        NarrowCase{"SunkIntoTheTop", {10, 19}, F::SOLID, true, {0, 1}, false, false, false, true},
        NarrowCase{"HeadIntoTheBottom", {10, 1}, F::SOLID, true, {0, -1}, false, false, true, false},
        NarrowCase{"IntoTheLeftFace", {1, 10}, F::SOLID, true, {-1, 0}, true, false, false, false},
        NarrowCase{"IntoTheRightFace", {19, 10}, F::SOLID, true, {1, 0}, false, true, false, false},
        NarrowCase{"EqualDepthsGiveNoDirection", {1, 1}, F::SOLID, true, {0, 0}, false, false, false, false},
        NarrowCase{"OneWayFromAboveLands", {10, 19}, F::LEDGE, true, {0, 1}, false, false, false, true},
        NarrowCase{"OneWayFromBelowPassesThrough", {10, 1}, F::LEDGE, false, {}, false, false, false, false},
        NarrowCase{"OneWayFromTheSidePassesThrough", {1, 10}, F::LEDGE, false, {}, false, false, false, false},
        NarrowCase{"MissingSideBitIsRejected", {1, 10}, F::SOLID_TOP | F::SOLID_BOTTOM | F::SOLID_RIGHT, false,
                   {}, false, false, false, false},
        NarrowCase{"RaisedBottomNotReachedYet", {10, 6}, F::RAISED_BOTTOM | F::SOLID_BOTTOM, false, {}, false,
                   false, false, false},
        NarrowCase{"RaisedBottomPushesDownToTwoThirds", {10, 7.5f}, F::RAISED_BOTTOM | F::SOLID_BOTTOM, true,
                   {0, kRaisedBottom - 17.5f}, false, false, true, false}),
    ByName());

struct SlopeCase {
    std::string name;
    uint16_t flags;
    float boxX, boxY;  // a 10 x 10 box against the slope tile at (10, 10)
    // Surface height under the box's middle minus the box's bottom: positive when the box is sunk
    // in, negative when it floats above.
    float offsetY;
    // up means that the surface rises to the right. onSpan tells whether the box's middle lies
    // over the tile itself.
    bool up, onSpan;
};

class SlopePhase : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(SlopePhase, GivesTheSurfaceUnderTheBoxMiddle) {
    const SlopeCase& c = GetParam();
    Box box(c.boxX, c.boxY, 10, 10);
    StaticObject tile = tileAt(10, 10);
    Collision out;
    ASSERT_TRUE(box.tileIntersectionTest(&tile, out, c.flags));
    EXPECT_NEAR(out.offset.y, c.offsetY, 1e-4f);
    EXPECT_EQ(out.offset.x, 0.f);
    EXPECT_EQ(out.slopeUp, c.up);
    EXPECT_EQ(out.slopeDown, !c.up);
    EXPECT_EQ(out.onSlopeSpan, c.onSpan);
    // Slopes set no push direction, which keeps them out of the wall and floor contacts; they have
    // a rule of their own.
    EXPECT_FALSE(out.pushUp || out.pushDown || out.pushLeft || out.pushRight);
}

// A box at x 10 has its middle at 15, halfway along the tile. There a full slope is at 15, a low
// one at 12.5 and a high one at 17.5, which over a bottom of 12 gives 3, 0.5 and 5.5. Halfway
// along, rising and falling slopes are equally high, so the Down rows repeat the numbers.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SlopePhase,
    ::testing::Values(SlopeCase{"UpFull", F::SLOPE_UP | F::SLOPE_FULL, 10, 12, 3, true, true},
                      SlopeCase{"UpLow", F::SLOPE_UP | F::SLOPE_LOW, 10, 12, 0.5f, true, true},
                      SlopeCase{"UpHigh", F::SLOPE_UP | F::SLOPE_HIGH, 10, 12, 5.5f, true, true},
                      SlopeCase{"UpWithoutHeightIsHigh", F::SLOPE_UP, 10, 12, 5.5f, true, true},
                      SlopeCase{"DownFull", F::SLOPE_DOWN | F::SLOPE_FULL, 10, 12, 3, false, true},
                      SlopeCase{"DownLow", F::SLOPE_DOWN | F::SLOPE_LOW, 10, 12, 0.5f, false, true},
                      SlopeCase{"DownHigh", F::SLOPE_DOWN | F::SLOPE_HIGH, 10, 12, 5.5f, false, true},
                      SlopeCase{"AboveTheSurfaceIsNegative", F::SLOPE_UP | F::SLOPE_FULL, 10, 18, -3, true, true},
                      // Middle at 21, past the right edge: f = 1.1 extrapolates to 21.
                      SlopeCase{"MiddleOutsideExtrapolates", F::SLOPE_UP | F::SLOPE_FULL, 16, 12, 9, true, false}),
    ByName());

// The insets are set after construction, so the area has to come from the fields at the time of
// the call and not from a box worked out in the constructor.
TEST(IntersectionArea, UsesTheInsetBoxFromTheFields) {
    GameObject* box = new Box(0, 0, 20, 20);
    box->insetLeft = 1;
    box->insetRight = 2;
    box->insetTop = 3;
    box->insetBottom = 4;
    StaticObject tile = tileAt(10, 10);
    EXPECT_FLOAT_EQ(box->intersectionArea(&tile), 8.f * 7.f);  // x 10..18, y 10..17
    StaticObject far = tileAt(40, 40);
    // Both overlaps are negative here, -22 and -23. Multiplied as they are they would give an area
    // of 506, so each has to be checked before the product.
    EXPECT_FLOAT_EQ(box->intersectionArea(&far), 0.f);
    delete box;
}

// --- Coordinates ------------------------------------------------------------------------

TEST(TileCoordinates, RowsCountFromTheTopAndTopEdgesBelongBelow) {
    Box box(0, 0, 10, 10);  // 10 x 10 map of 10-point tiles
    // A row owns its top edge but not its bottom one: 10 is the top of row 9 and 10.5 already lies
    // in row 8. So y 0 belongs to row 10, one past the last.
    EXPECT_EQ(box.rowForY(0.f), 10);  // the bottom edge maps outside the map
    EXPECT_EQ(box.rowForY(10.f), 9);
    EXPECT_EQ(box.rowForY(10.5f), 8);
    // Has to round down, not towards zero, or a point just left of the map would count as column
    // 0.
    EXPECT_EQ(box.colForX(-0.5f), -1);
    EXPECT_EQ(box.colForX(19.99f), 1);
    EXPECT_EQ(box.xFoCol(3), 30);
    // Gives the bottom edge of the row: row 0 of a 100-point map spans 90 to 100.
    EXPECT_EQ(box.yForRow(0), 90);
    EXPECT_EQ(box.yForRow(9), 0);
    EXPECT_EQ(box.yForRow(12), 0);  // never negative
    EXPECT_EQ(box.coordForPosition(qe::Vec2(25, 10)), qe::Vec2(2, 9));
    EXPECT_TRUE(box.validCoord(9, 9));
    EXPECT_FALSE(box.validCoord(10, 0));
    EXPECT_FALSE(box.validCoord(qe::Vec2(0, -1)));
    EXPECT_EQ(box.rectForCoord(qe::Vec2(3, 2)), qe::Rect(30, 70, 10, 10));
    // Row 10 is outside the map, and the answer is an empty rectangle rather than one below the
    // map.
    EXPECT_EQ(box.rectForCoord(qe::Vec2(3, 10)), qe::Rect());
}

// --- Contact gathering ------------------------------------------------------------------

// Puts tiles in the broad-phase list by hand.
void addTile(GameObject& box, float x, float y, uint16_t flags) {
    // The three lists run in parallel, one index for each tile, so they must grow together. The id
    // is the same for all tiles, as no test that uses this helper reads it back.
    box.collidableTiles.tiles.push_back(tileAt(x, y));
    box.collidableTiles.flags.push_back(flags);
    box.collidableTiles.gids.push_back(8);
}

TEST(GatherTileContacts, TheSmallestOfThreeContactsIsDropped) {
    // A box at (5, 5) meets a wall on its right (area 10), one on its left
    // (area 9) and a floor (area 5).
    for (bool withThird : {false, true}) {
        SCOPED_TRACE(withThird ? "three contacts" : "two contacts");
        Box box(5, 5, 10, 10);
        addTile(box, 14, 5, F::SOLID);
        addTile(box, 5, -4.5f, F::SOLID);
        if (withThird) addTile(box, -4, 6, F::SOLID);
        GameObject::TileContacts c;
        box.gatherTileContacts(c);
        ASSERT_EQ(box.collisions.size(), withThird ? 3u : 2u);
        EXPECT_FLOAT_EQ(box.collisions.front().area, 10.f);
        // Contacts are sorted with the largest area first, so the wall of area 10 wins over the
        // one of area 9.
        EXPECT_TRUE(c.bestWall.pushLeft);
        EXPECT_FLOAT_EQ(c.bestWall.area, 10.f);
        if (withThird) {
            // With three contacts the floor, area 5, is the smallest and is left out of the
            // choice, although it still stands in collisions. The centre y of -1 is that of a
            // contact that was not filled; the real floor tile has 0.5.
            EXPECT_FALSE(c.bestFloor.pushUp);
            EXPECT_EQ(c.bestFloor.tileCenter.y, -1.f);
        } else {
            EXPECT_TRUE(c.bestFloor.pushUp);
            EXPECT_EQ(c.bestFloor.tileCenter, qe::Vec2(10, 0.5f));
        }
        // The same in both runs: the floor's area is counted even when the floor itself is
        // dropped.
        EXPECT_FLOAT_EQ(c.verticalArea, 5.f);
    }
}

TEST(GatherTileContacts, TheSlopeUnderTheMiddleWinsOverALargerOneBeside) {
    // Box x 14..24, middle 19: the larger contact (area 36) lies right of the
    // middle, the smaller (area 12) under it.
    Box box(14, 12, 10, 10);
    // Overlaps the box by 4.5 x 8 = 36, but starts at 19.5, just right of the middle. The next
    // tile overlaps by 6 x 2 = 12 and spans 10 to 20, so it holds the middle.
    addTile(box, 19.5f, 10, F::SLOPE_UP | F::SLOPE_FULL);
    addTile(box, 10, 4, F::SLOPE_UP | F::SLOPE_FULL);
    // Values left from an earlier step. Gathering has to clear the flags and move slopeKind to
    // prevSlopeKind before it starts again from 0, so the old kind must be read from there
    // afterwards.
    box.grounded = box.hitWall = box.onOneWay = true;
    box.slopeKind = 2;
    GameObject::TileContacts c;
    box.gatherTileContacts(c);
    ASSERT_EQ(box.collisions.size(), 2u);
    EXPECT_FLOAT_EQ(box.collisions[0].area, 36.f);
    EXPECT_FALSE(box.collisions[0].onSlopeSpan);
    EXPECT_TRUE(c.bestSlope.onSlopeSpan);
    EXPECT_EQ(c.bestSlope.tileCenter, qe::Vec2(15, 9));
    EXPECT_FALSE(box.grounded || box.hitWall || box.onOneWay);
    EXPECT_EQ(box.prevSlopeKind, 2);
    EXPECT_EQ(box.slopeKind, 0);
}

// The overlap is 1 x 1, so neither axis is shallower. The tile is counted and listed, but the
// three best contacts keep their area of 0.
TEST(GatherTileContacts, ANoDirectionHitCountsButIsNotResolved) {
    Box box(1, 1, 10, 10);
    addTile(box, 10, 10, F::SOLID);
    GameObject::TileContacts c;
    box.gatherTileContacts(c);
    EXPECT_EQ(box.tileHitCount, 1);
    ASSERT_EQ(box.collisions.size(), 1u);
    EXPECT_EQ(c.bestWall.area, 0.f);
    EXPECT_EQ(c.bestFloor.area, 0.f);
    EXPECT_EQ(c.bestSlope.area, 0.f);
}

// --- Shared rules -----------------------------------------------------------------------

TEST(SharedRules, SeamsBetweenTilesAreNotWallsOrFloors) {
    Box box(0, 0, 10, 10);
    GameObject::TileContacts c;
    c.bestWall.pushLeft = true;
    c.bestWall.tileCenter = qe::Vec2(15, 5);
    // Two centres at the same height: the supposed wall is only the side of the next floor tile,
    // and stopping there would catch the box on flat ground.
    c.bestFloor.tileCenter = qe::Vec2(25, 5);  // same row: a seam in the floor
    EXPECT_FALSE(box.wallContactApplies(c));
    EXPECT_TRUE(box.floorContactApplies(c));
    c.bestFloor.tileCenter = qe::Vec2(15, -5);  // same column: a seam in the wall
    EXPECT_TRUE(box.wallContactApplies(c));
    EXPECT_FALSE(box.floorContactApplies(c));
    // Now the tiles share neither row nor column, so the seam rule has nothing against the floor
    // and the slope alone rules it out.
    c.bestFloor.tileCenter = qe::Vec2(25, -5);
    box.slopeKind = 1;  // on a slope the floor is not used
    EXPECT_FALSE(box.floorContactApplies(c));
}

struct SlopeRuleCase {
    std::string name;
    bool onSpan;
    float offsetY, velocityY, prevY;
    bool applies;
};

class SlopeRule : public ::testing::TestWithParam<SlopeRuleCase> {};

// The box starts at y 20. A lift of up to half a tile is accepted, so 5 lands at y 25 and 5.5 is
// refused, which keeps a box from being snapped up onto a slope far above it.
TEST_P(SlopeRule, LandsOnlyWhenFallingOntoTheSurface) {
    const SlopeRuleCase& c = GetParam();
    Box box(0, 20, 10, 10);
    addTile(box, 0, 10, F::SLOPE_UP | F::SLOPE_FULL);  // half a tile: 5
    box.velocity.y = c.velocityY;
    box.prevPosition.y = c.prevY;
    Collision slope;
    slope.onSlopeSpan = c.onSpan;
    slope.offset = qe::Vec2(0, c.offsetY);
    slope.tileFlags = F::SLOPE_UP | F::SLOPE_FULL;
    EXPECT_EQ(box.applySlopeContact(slope), c.applies);
    if (c.applies) {
        // 2 stands for a full slope, taken from the flags in the contact.
        EXPECT_EQ(box.slopeKind, 2);
        EXPECT_EQ(box.contactCount, 1);
        EXPECT_FLOAT_EQ(box.position.y, 20 + c.offsetY);
        EXPECT_EQ(box.velocity.y, 0.f);
    } else {
        // A refused contact must leave the box as it was, so that the wall and floor rules can
        // still act on it.
        EXPECT_EQ(box.slopeKind, 0);
        EXPECT_FLOAT_EQ(box.position.y, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlopeRule,
    ::testing::Values(SlopeRuleCase{"Falling", true, 2, -1, 21, true},
                      SlopeRuleCase{"ExactlyHalfATileBelowThePreviousY", true, 5, -1, 20, true},
                      SlopeRuleCase{"MoreThanHalfATileUp", true, 5.5f, -1, 20, false},
                      SlopeRuleCase{"Rising", true, 2, 0.5f, 21, false},
                      SlopeRuleCase{"AboveTheSurface", true, -2, -1, 21, false},
                      SlopeRuleCase{"MiddleOffTheTile", false, 2, -1, 21, false}),
    ByName());

struct LandingCase {
    std::string name;
    float velocityX;
    int moveInput;
    MoveState before, after;
};

class Landing : public ::testing::TestWithParam<LandingCase> {};

TEST_P(Landing, DerivesTheGroundStateFromTheMotion) {
    const LandingCase& c = GetParam();
    Box box(0, 0, 10, 10);
    box.velocity.x = c.velocityX;
    box.moveInput = int16_t(c.moveInput);
    box.moveState = c.before;
    // Leftovers of a jump. Landing has to clear both, or the box would go on rising from the
    // ground.
    box.jumpHoldTime = 5000;
    box.jumpInput = 1;
    box.landing();
    EXPECT_EQ(box.moveState, c.after);
    EXPECT_EQ(box.jumpHoldTime, 0);
    EXPECT_EQ(box.jumpInput, 0);
}

// Speed decides first, whatever the state was before. Only at rest does the old state count: with
// a direction held, a box from the air becomes idle, while one already running keeps its state.
INSTANTIATE_TEST_SUITE_P(Cases, Landing,
                         ::testing::Values(LandingCase{"MovingRight", 1, 0, MOVE_JUMP, MOVE_RIGHT},
                                           LandingCase{"MovingLeft", -1, 0, MOVE_IDLE, MOVE_LEFT},
                                           LandingCase{"StillWithoutInput", 0, 0, MOVE_RIGHT, MOVE_IDLE},
                                           LandingCase{"StillWithInputFromTheAir", 0, 1, MOVE_FALL, MOVE_IDLE},
                                           LandingCase{"StillWithInputOnTheGround", 0, 1, MOVE_RIGHT, MOVE_RIGHT}),
                         ByName());

// --- Broad phase ------------------------------------------------------------------------

class BroadPhase : public ActorTest {};

// The box spans x 1 to 41 and y 1 to 61 over 27-point tiles. Of its six cells one is empty and one
// holds id 1, which leaves 96, 9, 8, 8, row by row from the top.
TEST_F(BroadPhase, ListsTheCollidableTilesUnderTheBoxInReadingOrder) {
    // 4 x 4 map; the box covers columns 0..1 and rows 1..3. Id 1 does not collide.
    qe::RefPtr<TiledLayer> layer = gridLayer({{8, 8, 8, 8}, {96, 0, 8, 8}, {1, 9, 8, 8}, {8, 8, 8, 8}});
    ASSERT_TRUE(layer);
    Box box(1, 1, 40, 60, kTile, 4, 4);
    box.populateCollisionTileArray(layer.get());
    const CollidableTileList& list = box.collidableTiles;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.gids, (std::vector<int>{96, 9, 8, 8}));
    EXPECT_EQ(list.flags[0], F::LEDGE);
    // Row 1 of 4 has two rows below it, so its bottom edge is at two tiles.
    EXPECT_EQ(list.tiles[0].position, qe::Vec2(0, 2 * kTile));
    EXPECT_EQ(list.tiles[1].position, qe::Vec2(kTile, kTile));
    EXPECT_EQ(list.tiles[3].position, qe::Vec2(kTile, 0));
    EXPECT_EQ(list.tiles[3].size, qe::Size(kTile, kTile));
}

TEST_F(BroadPhase, NeverAsksForCellsOutsideTheMap) {
    qe::RefPtr<TiledLayer> layer = gridLayer({{8, 8}, {8, 8}});
    ASSERT_TRUE(layer);
    // Spans x -30 to 15 and y -30 to 170 on a map of 54 x 54 points, so only column 0 is left
    // after clipping.
    Box box(-30, -30, 45, 200, kTile, 2, 2);  // reaches past every edge
    box.populateCollisionTileArray(layer.get());
    EXPECT_EQ(box.collidableTiles.size(), 2u);  // column 0 of both rows
    // Wholly outside the map. The list must come out empty, which also shows that each call
    // rebuilds it instead of adding to the last one.
    box.position = qe::Vec2(500, 500);
    box.populateCollisionTileArray(layer.get());
    EXPECT_EQ(box.collidableTiles.size(), 0u);
}

TEST(GameRandomSource, RepeatsItsSequenceFromASeedAndKeepsToTheRange) {
    GameRandom::setSeed(1234);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(GameRandom::nextInt(-3, 3));
    GameRandom::setSeed(1234);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(GameRandom::nextInt(-3, 3), first[size_t(i)]);
    // Both ends of the range must turn up, so the upper bound is included. The fixed seed makes
    // the draws the same in each run, so this cannot fail by chance.
    EXPECT_NE(std::count(first.begin(), first.end(), -3), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), 3), 0);
    for (int v : first) EXPECT_TRUE(v >= -3 && v <= 3);
    EXPECT_EQ(GameRandom::nextInt(5, 5), 5);
    float f = GameRandom::nextFloat();
    EXPECT_TRUE(f >= 0.f && f < 1.f);
}

} // namespace
