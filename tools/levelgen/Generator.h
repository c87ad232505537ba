#pragma once
// Composes the hundred levels from hand-designed set pieces. Each feature
// (enemy kind, hazard, platform kind, item, spring and the level tricks) is
// introduced by one level and then kept in play: a world's levels make sure
// that everything introduced so far appears somewhere in that world.

#include "tools/levelgen/Level.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

enum class Feature {
    Walker, VerticalPatrol, HorizontalPatrol, Shell, Spiky, Chaser, Swooper, Hopper,
    Gear, Riser, Spider, Spike, SpikeUp, SpikeDown, LongSpikeUp, LongSpikeDown,
    PlatformBreak, PlatformSink, PlatformHide, PlatformNormal, PlatformFall, PathPlatform,
    Spring, Bullet, ExtraTime, Life, Magnet, Shield, SpringShoes, SpeedShoes, Treasure, Weight,
    HiddenRoom, Breakable, OneWay, Slope,
    Count
};

const char* featureName(Feature f);
// The level (1..100) that brings the feature first.
int introLevel(Feature f);

// All levels of the campaign, level 1 first. The same seed gives the same
// levels; each world is composed in stage order, since a stage's choices
// depend on what the earlier stages of its world already showed.
std::vector<Level> generateCampaign(uint64_t seed);

} // namespace levelgen
