#pragma once
// The picture catalogue: every frame of every sheet, grouped by where the
// game loads it. Sizes are pixels at twice the design size.
//
// Sheets and who loads them:
//   images/images.plist        start-up, never unloaded: actors, items, HUD, every
//                              button and pop-up, shop, font pages
//   images/title_images.plist  title scene only: background and game name
//   images/select_world_1.plist, _2.plist  map scene only: map art / top bar
//   world%d/decoration%d.plist (stored as tmx/world%d/decoration%d.*, found
//                              through the "tmx" search path) level start:
//                              the two parallax strips and the scenery pictures

#include "tools/assetgen/Frame.h"

#include <string>
#include <vector>

namespace assetgen {

constexpr int kWorldCount = 5;

FrameList characterFrames();  // hero, enemies, hazards, props
FrameList itemFrames();       // items, coins, boosts, platforms
FrameList interfaceFrames();  // buttons, boards, HUD, banners, texts, pop-ups
FrameList shopFrames();       // upgrade shop, gem shop
FrameList titleFrames();
FrameList mapFrames1();
FrameList mapFrames2();
FrameList decorationFrames(int world);

// Pictures written as plain files (not sprite frames).
FrameList fileFrames();

// The tile-set atlas of a world; see ArtWorlds.cpp for its layout.
Frame tilesetFrame(int world);

} // namespace assetgen
