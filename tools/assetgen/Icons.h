#pragma once
// Button faces and small symbols shared by the interface pictures.

#include "tools/assetgen/Style.h"

#include <string>

namespace assetgen {

enum class Icon {
    Play, Pause, Left, Right, Up, Throw, Home, Replay, Next, Cross, Check, Sound, NoSound, Music,
    NoMusic, Star, Social, More, Control, Exit, Reset, Save, NoSave, Cart, Gift, Plus, Video, Gem,
    Heart, Coin, Later, Download, Continue
};

// A round button: coloured disc with a rim, gloss and the icon in white.
void roundButton(cairo_t* cr, double w, double h, Rgb color, Icon icon);
// A pill button with a caption (and an optional icon on the left).
void pillButton(cairo_t* cr, double w, double h, Rgb color, const std::string& caption);
// The icon alone, white with an outline, centred in a box of size s.
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double s, Rgb fill = palette::white);
// Gem, coin and heart symbols as used across the interface.
void gemShape(cairo_t* cr, double cx, double cy, double s, Rgb color = palette::cyan);
void coinShape(cairo_t* cr, double cx, double cy, double rx, double ry);
// Board background: cream panel with a wooden rim; exact size w × h.
void boardPanel(cairo_t* cr, double w, double h, Rgb rim, Rgb fill, double radius);

} // namespace assetgen
