// Buttons, boards, the HUD row, banners, result stars, pop-up texts,
// the control-layout editor pieces, tutorial cards and reward effects.

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Style.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

// Writes n into the pattern, which must hold exactly one int conversion such as %d. The result is
// cut at 127 characters because the buffer keeps one byte for the terminator, so a longer path
// would be shortened without any error.
std::string fmt(const char* pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Nothing is drawn here. The frame carries its name, its size and a function that paints it later,
// so the colour and icon are captured by value to outlive this call.
Frame round(const std::string& name, int size, Rgb color, Icon icon) {
    return {name, size, size, [color, icon](cairo_t* cr, int w, int h) { roundButton(cr, w, h, color, icon); }};
}

// The caption is captured as its own string copy. Holding the reference would leave the paint
// function pointing at a temporary that is gone by the time it runs.
Frame pill(const std::string& name, int w, int h, Rgb color, const std::string& caption) {
    return {name, w, h, [color, caption](cairo_t* cr, int fw, int fh) { pillButton(cr, fw, fh, color, caption); }};
}

// A pill with an icon at its left and a caption.
Frame iconPill(const std::string& name, int w, int h, Rgb color, Icon icon, const std::string& caption) {
    return {name, w, h, [=](cairo_t* cr, int fw, int fh) {
                pillButton(cr, fw, fh, color, "");
                // Every measure follows the height, so one layout serves all pill sizes. On the
                // 300 x 128 play button the icon sits at x 70.4, y 62.5 with size 70.4.
                drawIcon(cr, icon, fh * 0.55, (fh - 9) / 2.0 + 3, fh * 0.55);
                LetterStyle st;
                st.lineWidth = std::max(4.0, fh * 0.08);
                // The caption is centred between the icon's centre and the right edge rather than
                // on the pill. For the 300 x 128 button that is x = 70.4 + 229.6 / 2 = 185.2, at
                // size 51.2 with 146.4 px of width to use.
                lettering(cr, caption, fh * 0.55 + (fw - fh * 0.55) / 2.0, (fh - 9) / 2.0 + 3, fh * 0.4,
                          fw - fh * 1.2, st);
            }};
}

Frame text(const std::string& name, int w, int h, const std::string& caption, Rgb top, Rgb bottom) {
    return {name, w, h, [=](cairo_t* cr, int fw, int fh) {
                LetterStyle st;
                st.top = top;
                st.bottom = bottom;
                // The outline scales with the frame but stops thinning at 4 px. A 30 px high
                // caption would get 3.6 and is raised to 4, while a 76 px one gets 9.12.
                st.lineWidth = std::max(4.0, fh * 0.12);
                lettering(cr, caption, fw / 2.0, fh / 2.0 - 2, fh * 0.62, fw - 4, st);
            }};
}

// Lettering in the top `textHeight` of a taller, otherwise clear frame: the
// pause menu tucks its first button up into the title's lower edge.
Frame textOnTop(const std::string& name, int w, int textHeight, int h, const std::string& caption, Rgb top,
                Rgb bottom) {
    // The real frame height is ignored on purpose and all measures come from textHeight. For the
    // pause title, 62 in a frame of 88, the lettering centres on y 29 and the lowest 26 rows are
    // left over.
    return {name, w, h, [=](cairo_t* cr, int fw, int) {
                LetterStyle st;
                st.top = top;
                st.bottom = bottom;
                st.lineWidth = std::max(4.0, textHeight * 0.12);
                lettering(cr, caption, fw / 2.0, textHeight / 2.0 - 2, textHeight * 0.62, fw - 4, st);
            }};
}

// Lettering in the right `textWidth` of a wider, otherwise clear frame: the
// level-start banner places the level number in the clear part.
Frame textOnRight(const std::string& name, int w, int textWidth, int h, const std::string& caption, Rgb top,
                  Rgb bottom) {
    return {name, w, h, [=](cairo_t* cr, int fw, int fh) {
                LetterStyle st;
                st.top = top;
                st.bottom = bottom;
                st.lineWidth = std::max(4.0, fh * 0.12);
                // Centres on the right-hand part only. With a width of 230 and a textWidth of 140
                // the centre is x 160, the text has 136 px to use, and the left 90 px stay empty.
                lettering(cr, caption, fw - textWidth / 2.0, fh / 2.0 - 2, fh * 0.62, textWidth - 4, st);
            }};
}

// Collects all rays as triangles in a single path and fills them once with a radial gradient. Each
// ray spans 55% of its share of the circle: with 14 rays they stand about 25.7 degrees apart and
// are about 14.1 degrees wide. The phase, in radians, turns the whole burst.
void sunburst(cairo_t* cr, double cx, double cy, double r, int rays, double phase, Rgb c, double alpha) {
    for (int i = 0; i < rays; ++i) {
        const double a = phase + i * 2 * M_PI / rays, da = M_PI / rays * 0.55;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a - da) * r, cy + std::sin(a - da) * r);
        cairo_line_to(cr, cx + std::cos(a + da) * r, cy + std::sin(a + da) * r);
        cairo_close_path(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    // The outer stop keeps the same colour and drops only the alpha. The rays therefore fade
    // without changing hue, and their straight outer ends fall where almost nothing is visible.
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern once it is set as source, so this
    // releases only the one taken at creation. Without it each call would leak a pattern.
    cairo_pattern_destroy(g);
}

// Star i stays at position i in each frame, and the seed only shifts which size it gets, so a
// sequence of seeds makes the stars twinkle in place. The seed must not be negative, since the
// remainder would then index before the table.
void sparkles(cairo_t* cr, double w, double h, int seed) {
    // fixed positions so the frames differ but the output never does
    static const double pos[][3] = {{0.2, 0.25, 1.0}, {0.78, 0.2, 0.8}, {0.85, 0.7, 1.1}, {0.15, 0.75, 0.7},
                                    {0.5, 0.1, 0.6},  {0.5, 0.9, 0.9},  {0.32, 0.5, 0.5}, {0.7, 0.45, 0.6}};
    // The count of 8 here and in the remainder below must match the rows of the table.
    for (int i = 0; i < 8; ++i) {
        const int k = (i + seed) % 8;
        // The second factor cycles through 0.6, 0.8 and 1.0. For w = 300, seed 2 and star 0, the
        // size comes from row 2: 1.1 * 1.0 * 300 * 0.07 = 23.1 px.
        const double s = pos[k][2] * (0.6 + 0.4 * ((i + seed) % 3) / 2.0) * w * 0.07;
        starPath(cr, pos[i][0] * w, pos[i][1] * h, s, s * 0.3, 4);
        setColor(cr, (i % 2) ? palette::white : palette::yellow, 0.95);
        cairo_fill(cr);
    }
}

// Draws either an earned star, shaded with a lighter star inside and a highlight, or an empty
// slot, flat with a darker star set 3 px lower so that it looks sunken. Both share the same outer
// shape, so one can cover the other exactly.
void bigStar(cairo_t* cr, double cx, double cy, double r, bool filled) {
    starPath(cr, cx, cy, r, r * 0.5, 5);
    if (filled) {
        body(cr, palette::yellow, cy - r, cy + r, 5);
        starPath(cr, cx, cy + r * 0.05, r * 0.55, r * 0.28, 5);
        setColor(cr, lighten(palette::yellow, 0.5), 0.7);
        cairo_fill(cr);
        gloss(cr, cx - r * 0.2, cy - r * 0.4, r * 0.25, r * 0.15, 0.8);
    } else {
        setColor(cr, hex(0x6b5a7a));
        // The path has to survive the fill because the outline on the next step traces the same
        // star.
        cairo_fill_preserve(cr);
        stroke(cr, 5);
        starPath(cr, cx, cy + 3, r * 0.8, r * 0.4, 5);
        setColor(cr, palette::dark, 0.3);
        cairo_fill(cr);
    }
}

// Star board: three places, the middle one raised and bigger. The board's
// bottom sits on the result ribbon's bottom edge; the stars rest on the
// ribbon's top, above its caption, and end below the HUD clock (the board is
// centred on the screen, so the room above the ribbon is fixed).
// Star centres in pixels up from the board's bottom, and radii.
const double kStarX[] = {0.22, 0.5, 0.78}, kStarUp[] = {88, 94, 88}, kStarR[] = {27, 33, 27};

// With which at 0 this draws all three slots empty; with 1 to 3 it draws only that star, filled.
// The position depends only on the index and the frame size, so a filled star laid over the empty
// board lands on its slot. Values outside 0 to 3 would read past the tables.
void starBoard(cairo_t* cr, int w, int h, int which) {
    const int first = which == 0 ? 0 : which - 1, last = which == 0 ? 2 : which - 1;
    // On the 380 x 136 frame, which = 2 gives a star centred at x 190, y 42 with radius 33. The
    // circles around all three stars end 61 px above the bottom (88 - 27 and 94 - 33), so changing
    // a radius means changing its height too.
    for (int i = first; i <= last; ++i) bigStar(cr, kStarX[i] * w, h - kStarUp[i], kStarR[i], which != 0);
}

// The ribbon fills its lower part: the stars above it overlap the clear top.
void ribbon(cairo_t* cr, int w, int h, Rgb c, const std::string& caption) {
    // For a height of 130 the band runs from 52 to 117. The tails hang 12 px lower, to 129, which
    // only just stays inside the frame.
    const double y0 = h * 0.4, y1 = h * 0.9;
    // The tails come first so that the band covers their inner ends: they reach 70 px in from the
    // edge while the band begins at 50, leaving a 20 px overlap and no gap.
    for (int s = -1; s <= 1; s += 2) {
        const double x0 = s < 0 ? 6 : w - 6, xi = s < 0 ? 70 : w - 70;
        // The fifth point is the notch, 24 px inwards from the outer edge and halfway down the
        // tail. The 14 is the mean of the 16 and 12 px offsets of the tail's top and bottom.
        const double p[] = {x0, y0 + 16, xi, y0 + 16, xi, y1 + 12, x0, y1 + 12, x0 + (s < 0 ? 24 : -24), (y0 + y1) / 2 + 14};
        polygon(cr, p, 5);
        body(cr, darken(c, 0.25), y0, y1 + 12);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 50, y0);
    // The control points lie 16 px above the ends, and such a curve rises three quarters of that,
    // 12 px. This is where the y0 - 12 passed as the top of the band's shading comes from.
    cairo_curve_to(cr, w * 0.35, y0 - 16, w * 0.65, y0 - 16, w - 50, y0);
    cairo_line_to(cr, w - 50, y1);
    cairo_curve_to(cr, w * 0.65, y1 - 16, w * 0.35, y1 - 16, 50, y1);
    cairo_close_path(cr);
    body(cr, c, y0 - 12, y1);
    gloss(cr, w / 2.0, y0 + 4, w * 0.35, 6, 0.45);
    LetterStyle st;
    st.top = palette::white;
    st.bottom = palette::yellow;
    st.lineWidth = 7;
    // Lifted 8 px from the middle because both edges of the band arch upwards at the centre. The
    // width limit of w - 130 is 30 px less than the band, so the letters keep 15 px clear at each
    // end.
    lettering(cr, caption, w / 2.0, (y0 + y1) / 2 - 8, (y1 - y0) * 0.62, w - 130, st);
}

void darkCapsule(cairo_t* cr, int w, int h) {
    // A radius of half the inner height turns both ends into semicircles. The 2 px inset leaves
    // room for the outer half of the 3 px stroke, which would otherwise be cut off at the frame's
    // edge.
    roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
    setColor(cr, palette::dark, 0.55);
    cairo_fill_preserve(cr);
    stroke(cr, 3, palette::white);
}

// Ten dots on a ring grow from 5 to 11.3 px in radius while their colour runs from sky to yellow,
// which suggests a direction of turning. In the 100 px frame the largest dot reaches about 48.6 px
// from the centre, stroke included, so larger dots would soon be clipped.
void spinner(cairo_t* cr, int w, int h) {
    const int n = 10;
    for (int i = 0; i < n; ++i) {
        const double a = i * 2 * M_PI / n;
        const double r = w * 0.36;
        ellipsePath(cr, w / 2.0 + std::cos(a) * r, h / 2.0 + std::sin(a) * r, 5 + i * 0.7, 5 + i * 0.7);
        // Dividing by n - 1.0 makes the last dot pure yellow and also avoids integer division,
        // which would give 0 for all but the last dot.
        setColor(cr, mix(palette::sky, palette::yellow, i / (n - 1.0)));
        cairo_fill_preserve(cr);
        stroke(cr, 2.5);
    }
}

// The empty track and the filled bar use the same outline, so at equal size the fill covers the
// track exactly.
void sliderTrack(cairo_t* cr, int w, int h, bool fill) {
    roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
    if (fill) {
        body(cr, palette::green, 2, h - 2, 3);
        gloss(cr, w / 2.0, h * 0.32, w / 2.0 - 10, h * 0.12, 0.6);
    } else {
        setColor(cr, palette::dark, 0.6);
        cairo_fill_preserve(cr);
        stroke(cr, 3);
    }
}

// A small scene card for the tutorial pop-ups: sky, ground, and a drawing.
void tutorialCard(cairo_t* cr, int w, int h, bool doubleJump) {
    roundRect(cr, 3, 3, w - 6, h - 6, 22);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.85, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.96, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    // Clipping to the card keeps the square ground strips inside its rounded corners. It also
    // empties the current path, so the strips start afresh.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, h - 64, w, 64);
    shaded(cr, palette::green, h - 64, h);
    cairo_new_path(cr);
    // Painted over the green strip but 16 px shorter, which leaves a 16 px band of grass on top of
    // the soil.
    cairo_rectangle(cr, 0, h - 48, w, 48);
    shaded(cr, palette::brown, h - 48, h);
    cairo_new_path(cr);
    cairo_restore(cr);
    // The card's path was used up by the clip and has to be built again. The outline waits until
    // the clip is lifted, since otherwise its outer half would be cut away.
    roundRect(cr, 3, 3, w - 6, h - 6, 22);
    stroke(cr, kOutline);
    // The ground line, y 206 on a 270 px high card. The figures, blocks and arcs below are all
    // placed relative to it.
    const double gy = h - 64;
    // Draws the figure with x as its centre line and y near its feet, the body ending 2 px lower.
    // The parts overlap, so they are painted opaque into a group that is then faded as a whole;
    // fading each part alone would let the head show through the cap.
    const auto hero = [&](double x, double y, double s, double alpha) {
        cairo_save(cr);
        cairo_push_group(cr);
        ellipsePath(cr, x, y - 30 * s, 16 * s, 16 * s);
        body(cr, hex(0xffc99a), y - 46 * s, y - 14 * s, 3);
        // An arc is joined by a line to any point left in the path, so the path is cleared before
        // the cap is drawn.
        cairo_new_path(cr);
        // With y pointing down, the angles from pi to two pi trace the upper half of the circle,
        // giving a dome that closes along a flat brim.
        cairo_arc(cr, x, y - 33 * s, 16 * s, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        body(cr, palette::red, y - 49 * s, y - 33 * s, 3);
        roundRect(cr, x - 11 * s, y - 16 * s, 22 * s, 18 * s, 6 * s);
        body(cr, palette::blue, y - 16 * s, y + 2 * s, 3);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    };
    LetterStyle st;
    st.lineWidth = 6;
    st.top = palette::white;
    st.bottom = palette::yellow;
    if (doubleJump) {
        // the jump arc with two taps marked
        cairo_move_to(cr, 60, gy);
        cairo_curve_to(cr, 100, gy - 100, 160, gy - 100, 200, gy - 70);
        // The second curve continues from the end of the first, at (200, gy - 70). That kink is
        // where the second tap happens.
        cairo_curve_to(cr, 230, gy - 150, 320, gy - 150, 370, gy);
        setColor(cr, palette::white);
        cairo_set_line_width(cr, 5);
        double dash[] = {10, 8};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
        // The dash pattern stays in the context until changed, so without this later strokes would
        // be dashed as well.
        cairo_set_dash(cr, nullptr, 0, 0);
        // The three figures show one jump over time, the earlier positions fainter and the last
        // one solid.
        hero(60, gy, 1.0, 0.55);
        hero(200, gy - 62, 1.0, 0.8);
        hero(292, gy - 100, 1.0, 1.0);
        for (int i = 0; i < 2; ++i) {
            // The first badge belongs to the take-off and the second to the mid-air tap. With the
            // offsets below, their centres fall at (102, gy - 36) and (240, gy - 102).
            const double x = i ? 200 : 62, y = i ? gy - 62 : gy + 4;
            ellipsePath(cr, x + 40, y - 40, 20, 20);
            body(cr, palette::orange, y - 60, y - 20, 3);
            drawIcon(cr, Icon::Up, x + 40, y - 40, 26);
        }
        lettering(cr, "TAP JUMP TWICE!", w / 2.0, 36, 34, w - 40, st);
    } else {
        // a wall of blocks, one path behind it, the hero walking in
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                roundRect(cr, 220 + i * 54, gy - 54 * (j + 1), 54, 54, 6);
                // The first two blocks of the middle row are slightly lighter. They are the ones
                // the dark opening is laid over, so the two have to move together.
                body(cr, j == 1 && i < 2 ? lighten(palette::tan, 0.1) : palette::tan, gy - 54 * (j + 1), gy - 54 * j, 3);
            }
        // The opening is inset 2 px within those two blocks, which together measure 108 x 54 from
        // x 220 and y gy - 108. The coin is centred on the row's height, and the hero's y of gy -
        // 54 is the row's floor.
        roundRect(cr, 222, gy - 106, 106, 50, 8);
        setColor(cr, palette::dark, 0.35);
        cairo_fill(cr);
        coinShape(cr, 300, gy - 81, 14, 14);
        hero(190, gy - 54, 1.0, 1.0);
        drawIcon(cr, Icon::Right, 130, gy - 84, 50);
        lettering(cr, "SECRET PATHS HIDE TREASURE!", w / 2.0, 36, 30, w - 40, st);
    }
}

void addButtons(FrameList& out) {
    const int kSide = 96;
    // The sound and music buttons come in pairs of equal size, coloured for on and grey for off,
    // so swapping one image for the other does not shift the layout.
    out.push_back(round("images/btn/btn_sound.png", kSide, palette::blue, Icon::Sound));
    out.push_back(round("images/btn/btn_nosound.png", kSide, palette::grey, Icon::NoSound));
    out.push_back(round("images/btn/btn_music.png", kSide, palette::purple, Icon::Music));
    out.push_back(round("images/btn/btn_nomusic.png", kSide, palette::grey, Icon::NoMusic));
    out.push_back(round("images/btn/btn_rate.png", kSide, palette::gold, Icon::Star));
    out.push_back(round("images/btn/btn_facebook_1.png", kSide, palette::blue, Icon::Social));
    out.push_back(round("images/btn/btn_moregame.png", kSide, palette::pink, Icon::More));
    out.push_back(round("images/control/btn_control.png", kSide, palette::teal, Icon::Control));
    out.push_back(iconPill("images/btn/btn_play.png", 300, 128, palette::green, Icon::Play, "PLAY"));
    out.push_back(round("images/btn/btn_pause.png", 80, palette::orange, Icon::Pause));
    out.push_back(round("images/btn/btn_move_left.png", 132, palette::sky, Icon::Left));
    out.push_back(round("images/btn/btn_move_right.png", 132, palette::sky, Icon::Right));
    out.push_back(round("images/btn/btn_jump.png", 140, palette::green, Icon::Up));
    out.push_back(round("images/btn/btn_throw_active.png", 120, palette::red, Icon::Throw));
    // Beside the next button, raised: small enough to clear the coin board above.
    out.push_back(round("images/btn/btn_home.png", 80, palette::blue, Icon::Home));
    out.push_back(round("images/btn/btn_replay.png", 80, palette::orange, Icon::Replay));
    out.push_back(round("images/btn/btn_cancel.png", 80, palette::red, Icon::Cross));
    out.push_back(pill("images/btn/btn_ok.png", 200, 90, palette::green, "OK"));
    out.push_back(iconPill("images/btn/btn_free.png", 220, 90, palette::orange, Icon::Video, "FREE"));
    out.push_back(iconPill("images/ui_endgame/btn/btn_nextlevel.png", 200, 90, palette::green, Icon::Next, "NEXT"));
    out.push_back(iconPill("images/ui_endgame/btn/btn_tryagain.png", 300, 96, palette::orange, Icon::Replay, "TRY AGAIN"));
    // The pause menu stacks these four under its title inside a 470 x 400 px
    // board, with the sound and music toggles beside the last one.
    out.push_back(iconPill("images/pause/btn_continue.png", 260, 80, palette::green, Icon::Continue, "CONTINUE"));
    // The heights have to stay within the board: 80 + 3 * 76 = 308 for the buttons, plus the 88 px
    // title less its 20 px overlap, makes 376 of 400 px and leaves 24 px for gaps.
    out.push_back(iconPill("images/pause/btn_replay_pause.png", 260, 76, palette::orange, Icon::Replay, "REPLAY"));
    out.push_back(iconPill("images/pause/btn_home_pause.png", 260, 76, palette::blue, Icon::Home, "HOME"));
    out.push_back(iconPill("images/pause/btn_control.png", 260, 76, palette::teal, Icon::Control, "CONTROLS"));
    out.push_back(iconPill("images/rate/btn/btn_later.png", 210, 90, palette::grey, Icon::Later, "LATER"));
    out.push_back(round("images/control/btn_exit.png", 80, palette::red, Icon::Exit));
    out.push_back(iconPill("images/control/btn_reset.png", 200, 84, palette::orange, Icon::Reset, "RESET"));
    out.push_back(iconPill("images/control/btn_save.png", 210, 90, palette::green, Icon::Save, "SAVE"));
    out.push_back(iconPill("images/control/btn_dontsave.png", 280, 90, palette::red, Icon::NoSave, "DON'T SAVE"));
}

void addBoardsAndTexts(FrameList& out) {
    // Nine-slice boards: the frame is exactly two caps plus the centre span.
    out.push_back({"images/board_bg.png", 53 * 2 + 77, 50 * 2 + 58, [](cairo_t* cr, int w, int h) {
                       boardPanel(cr, w, h, hex(0xc77b3f), palette::cream, 36);
                   }});
    // The corner radius of 20 plus the 2 px inset stays inside the 24 px caps, so stretching the
    // centre does not distort the corners. A larger radius needs larger caps.
    out.push_back({"images/control/board.png", 24 * 2 + 50, 24 * 2 + 47, [](cairo_t* cr, int w, int h) {
                       roundRect(cr, 2, 2, w - 4, h - 4, 20);
                       setColor(cr, palette::dark, 0.7);
                       cairo_fill_preserve(cr);
                       stroke(cr, 3, palette::white);
                   }});
    out.push_back({"images/top_ui_coin_bg.png", 37 * 2 + 39, 13 * 2 + 16, darkCapsule});
    // The continue button reaches 20 px up into the title: a clear band of 26 px takes it.
    out.push_back(textOnTop("images/pause/paused_tittle.png", 300, 62, 88, "PAUSED", palette::white, palette::sky));
    out.push_back(text("images/rate/rate_title.png", 340, 76, "RATE US", palette::white, palette::yellow));
    out.push_back({"images/rate/rate_star_text.png", 420, 120, [](cairo_t* cr, int w, int) {
                       for (int i = 0; i < 5; ++i) {
                           // The index is centred on the middle star, giving x 94, 152, 210, 268
                           // and 326 in the 420 px frame. With y 34 and radius 24 the stars span
                           // 10 to 58, the same range the shading uses.
                           starPath(cr, w / 2.0 + (i - 2) * 58, 34, 24, 11);
                           body(cr, palette::yellow, 10, 58, 3.5);
                       }
                       LetterStyle st;
                       st.lineWidth = 5;
                       st.top = palette::white;
                       st.bottom = palette::cream;
                       lettering(cr, "Enjoying the game? Rate it!", w / 2.0, 92, 30, w - 10, st);
                   }});
    // The editor's size and opacity panel is a 315 x 100 px board: each row
    // is a caption, a 10 px gap, a bar and a 30 px margin, under its value.
    out.push_back(text("images/control/text_buttonsize.png", 120, 30, "Button size", palette::white, palette::sky));
    out.push_back(text("images/control/text_transparency.png", 120, 30, "Transparency", palette::white, palette::sky));
    // One row adds up to 120 + 10 + 150 + 30 = 310 px, which only just fits the 315 px board, so a
    // longer bar or caption needs a wider board.
    out.push_back({"images/control/ui_setting_bar_bg.png", 150, 12,
                   [](cairo_t* cr, int w, int h) { sliderTrack(cr, w, h, false); }});
    out.push_back({"images/control/ui_setting_bar.png", 150, 12,
                   [](cairo_t* cr, int w, int h) { sliderTrack(cr, w, h, true); }});
    out.push_back({"images/control/ui_setting_bar_point.png", 24, 24, [](cairo_t* cr, int w, int h) {
                       ellipsePath(cr, w / 2.0, h / 2.0, w / 2.0 - 2, h / 2.0 - 2);
                       body(cr, palette::yellow, 2, h - 2);
                       gloss(cr, w / 2.0, h * 0.33, w * 0.25, h * 0.12, 0.7);
                   }});
    out.push_back({"images/loading.png", 100, 100, spinner});
    out.push_back(text("images/loading_text.png", 280, 60, "Loading...", palette::white, palette::sky));
    out.push_back(text("images/text_level.png", 170, 64, "LEVEL", palette::white, palette::yellow));
    // Clear on its left: room for a three-digit level number before "TIME".
    out.push_back(textOnRight("images/text_time.png", 230, 140, 64, "TIME", palette::white, palette::yellow));
    out.push_back(text("images/text_1.png", 26, 64, ":", palette::white, palette::yellow));
}

void addHudIcons(FrameList& out) {
    // Heart, coin and star are kept small: the status row is laid out leftwards
    // from the pause button and must fit a 4:3 screen with a three-digit coin count.
    out.push_back({"images/top_ui_icon_heart.png", 40, 37, [](cairo_t* cr, int w, int h) {
                       heartPath(cr, w / 2.0, h / 2.0 + 2, w - 6);
                       body(cr, palette::red, 4, h - 4);
                       gloss(cr, w / 2.0 - 8, h / 2.0 - 6, 5, 3.5, 0.7);
                   }});
    out.push_back({"images/top_ui_icon_coin.png", 40, 40,
                   [](cairo_t* cr, int w, int h) { coinShape(cr, w / 2.0, h / 2.0, w / 2.0 - 3, h / 2.0 - 3); }});
    out.push_back({"images/top_ui_icon_bullet.png", 38, 38, [](cairo_t* cr, int w, int h) {
                       starPath(cr, w / 2.0, h / 2.0, w / 2.0 - 3, w * 0.2, 4, 0.4);
                       body(cr, hex(0xcfd8ea), 3, h - 3, 3);
                       ellipsePath(cr, w / 2.0, h / 2.0, 4.5, 4.5);
                       setColor(cr, palette::outline);
                       cairo_fill(cr);
                   }});
}

void addResults(FrameList& out) {
    out.push_back({"images/ui_endgame/ui_board_banner_win.png", 540, 130,
                   [](cairo_t* cr, int w, int h) { ribbon(cr, w, h, palette::green, "LEVEL COMPLETE!"); }});
    out.push_back({"images/ui_endgame/ui_board_banner_gameover.png", 500, 130,
                   [](cairo_t* cr, int w, int h) { ribbon(cr, w, h, palette::red, "GAME OVER"); }});
    // Low enough that the level-complete banner's side buttons clear it.
    out.push_back({"images/ui_endgame/ui_board_bg_coin.png", 300, 56, [](cairo_t* cr, int w, int h) {
                       darkCapsule(cr, w, h);
                       // The coin covers x 11 to 49 at the left end, and the rest of the capsule
                       // is left empty.
                       coinShape(cr, 30, h / 2.0, 19, 19);
                   }});
    // A flat burst behind the ribbon and stars, ending below the HUD clock.
    for (int i = 1; i <= 2; ++i)
        out.push_back({fmt("images/ui_endgame/ui_effect_star_%d.png", i), 560, 128, [i](cairo_t* cr, int w, int h) {
                           cairo_save(cr);
                           // The burst is centred on the middle of the bottom edge, so only its
                           // upper half falls inside the frame.
                           cairo_translate(cr, w / 2.0, h);
                           // Squashes the circle so that its radius of 280 px becomes the frame's
                           // height of 128 px, a factor of about 0.46. The rays then reach both
                           // sides and the top without being cut.
                           cairo_scale(cr, 1, h / (w * 0.5));
                           // Each step turns the burst by half the distance between two rays, so
                           // the rays of one frame fill the gaps of the other and the pair can
                           // alternate.
                           sunburst(cr, 0, 0, w * 0.5, 14, i * M_PI / 14, palette::yellow, 0.7);
                           cairo_restore(cr);
                           // Drawn after the scale is undone so that the sparkles keep their
                           // shape. Passing 80% of the height keeps even the lowest centre at
                           // about y 92, clear of the bottom edge.
                           sparkles(cr, w, h * 0.8, i * 3);
                       }});
    for (int i = 0; i <= 3; ++i)
        out.push_back({fmt("images/ui_endgame/ui_star_%d.png", i), 380, 136,
                       [i](cairo_t* cr, int w, int h) { starBoard(cr, w, h, i); }});
}

void addRewardEffects(FrameList& out) {
    for (int i = 1; i <= 3; ++i) {
        out.push_back({fmt("images/select_world/effect/daily_bonus_effect_1_%d.png", i), 380, 380,
                       [i](cairo_t* cr, int w, int h) {
                           // Sixteen rays stand pi / 8 apart and each frame turns by pi / 24, a
                           // third of that. Frame 3 followed by frame 1 is therefore the same step
                           // as the others, and the loop runs evenly. A different number of frames
                           // or rays needs a new step.
                           sunburst(cr, w / 2.0, h / 2.0, w / 2.0, 16, i * M_PI / 24, palette::yellow, 0.75);
                           cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, w * 0.3);
                           cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.8, 0.9);
                           cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.8, 0);
                           cairo_set_source(cr, g);
                           // This paints the whole frame, yet only a disc of 114 px radius glows,
                           // because the gradient stays fully transparent beyond its last stop.
                           cairo_paint(cr);
                           cairo_pattern_destroy(g);
                       }});
        out.push_back({fmt("images/select_world/effect/daily_bonus_effect_3_%d.png", i), 300, 300,
                       [i](cairo_t* cr, int w, int h) { sparkles(cr, w, h, i * 2); }});
    }
    out.push_back({"images/select_world/effect/daily_bonus_effect_2.png", 190, 190, [](cairo_t* cr, int w, int h) {
                       gemShape(cr, w / 2.0, h / 2.0, w * 0.85);
                   }});
}

} // namespace

// Gathers the full list without painting anything; each entry's function draws only when it is
// called with a context and a size. The helpers just append to the list, so their order decides
// nothing but the order of the frames.
FrameList interfaceFrames() {
    FrameList out;
    addButtons(out);
    addBoardsAndTexts(out);
    addHudIcons(out);
    addResults(out);
    addRewardEffects(out);
    out.push_back({"images/tutorial/tutorial_twojump.png", 440, 270,
                   [](cairo_t* cr, int w, int h) { tutorialCard(cr, w, h, true); }});
    out.push_back({"images/tutorial/tutorial_hidden.png", 440, 270,
                   [](cairo_t* cr, int w, int h) { tutorialCard(cr, w, h, false); }});
    return out;
}

} // namespace assetgen
