#pragma once
// Packs painted frames into one texture and writes the plist atlas (format 2)
// that the sprite-frame cache reads. Frames keep their names; each is placed
// with transparent padding and its edge pixels extruded one pixel outward, so
// linear filtering never pulls in a neighbour.

#include "tools/assetgen/Frame.h"
#include "tools/assetgen/Output.h"

#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct PackedFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

struct Sheet {
    std::string plistName;    // e.g. "images/images.plist"
    std::string textureName;  // e.g. "images/images.png"
    int width = 0, height = 0;
    std::vector<PackedFrame> frames;  // in name order
    cairo_surface_t* texture = nullptr;  // owned by the caller after pack()
};

// Skyline packing over a range of widths; the smallest area wins, ties go to
// the narrower sheet. Deterministic for a given list.
Sheet pack(const std::string& plistName, const std::vector<Picture>& pictures);
std::string plistText(const Sheet& sheet);
// Packs, writes plist and texture; the sheet keeps its texture for the contact sheet.
Sheet writeSheet(Output& out, const std::string& plistName, const std::vector<Picture>& pictures);

} // namespace assetgen
