/*
 * Paints mock game screens from the finished sheets, tilesets and fonts and saves them as PNG
 * files. A fresh Scene is made per picture: one compose method fills its surface, then save()
 * writes it out. Drawing is in painter's order, so later calls cover earlier ones, and the pop-up
 * screens first paint a whole level, darken it and put their panel on top. Four fixed screens come
 * first, then one level view per tileset, with the save results joined into one return value.
 */
#include "tools/assetgen/Preview.h"

#include <cairo.h>

#include <cstdio>
#include <array>
#include <map>
#include <sstream>

namespace assetgen {

namespace {

constexpr int kScreenW = 1136, kScreenH = 640;  // a 16:9 phone at twice the design size
// Side of a drawn tile in pixels. 1136 / 54 is a little over 21, so it takes 22 columns to span
// the screen.
constexpr int kTile = 54;

// A canvas with its drawing helpers. Pixel positions run y down from the top left, while tile rows
// count up from the screen bottom.
class Scene {
public:
    Scene(const PreviewInputs& in, int world) : in_(in), world_(world) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kScreenW, kScreenH);
        cr_ = cairo_create(surface_);
    }
    ~Scene() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }

    // Draws a frame with its anchor point at (x, y), y down.
    void frame(const std::string& name, double x, double y, double ax = 0.5, double ay = 0.5, double scale = 1,
               double alpha = 1, bool flip = false) {
        // The first frame with this name wins, in sheet order. A name that is not found is
        // reported on stderr and skipped, without affecting the result of save().
        for (const Sheet* s : in_.sheets) {
            for (const auto& f : s->frames) {
                if (f.name != name) continue;
                cairo_save(cr_);
                // The transforms apply to the picture in reverse order: the anchor moves to the
                // origin, the frame is scaled or mirrored around it, then it lands on (x, y). A
                // 100 by 80 frame with anchor (0.5, 1) at (300, 500) and scale 1 covers x 250 to
                // 350 and y 420 to 500.
                cairo_translate(cr_, x, y);
                cairo_scale(cr_, flip ? -scale : scale, scale);
                cairo_translate(cr_, -f.w * ax, -f.h * ay);
                // The source is the whole sheet, so without this clip the neighbouring frames
                // would be painted as well.
                cairo_rectangle(cr_, 0, 0, f.w, f.h);
                cairo_clip(cr_);
                cairo_set_source_surface(cr_, s->texture, -f.x, -f.y);
                cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
                cairo_paint_with_alpha(cr_, alpha);
                cairo_restore(cr_);
                return;
            }
        }
        std::fprintf(stderr, "assetgen preview: no frame %s\n", name.c_str());
    }

    // Tile of the world's atlas at column c, row r counted from the screen bottom.
    void tile(int id, int c, int rowFromBottom) {
        const Picture* t = in_.tilesets[static_cast<size_t>(world_ - 1)];
        // Ids start at 1 and run along rows of 16. Cells are 58 pixels apart: the 54 pixel tile
        // plus 2 on either side. Id 20 is column 3 of row 1, so sx = 2 + 3 * 58 = 176 and sy = 60.
        const int sx = 2 + ((id - 1) % 16) * 58, sy = 2 + ((id - 1) / 16) * 58;
        const double x = c * kTile, y = kScreenH - (rowFromBottom + 1) * kTile;
        cairo_save(cr_);
        cairo_rectangle(cr_, x, y, kTile, kTile);
        cairo_clip(cr_);
        cairo_set_source_surface(cr_, t->surface, x - sx, y - sy);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    // Draws one line of text with (x, y) as its top left corner, not its centre as frame() does by
    // default. An unknown font name draws nothing.
    void text(const std::string& fnt, const std::string& s, double x, double y, double scale = 1) {
        const BitmapFont* font = nullptr;
        for (const auto* f : in_.fonts)
            if (f->fntName == fnt) font = f;
        if (!font) return;
        // Glyph table by character code, parsed again on every call. The seven values are x, y,
        // width, height, xoffset, yoffset and xadvance.
        std::map<int, std::array<int, 7>> chars;
        std::istringstream lines(font->fntText);
        std::string line;
        while (std::getline(lines, line)) {
            std::array<int, 7> v{};
            int id = 0;
            // All eight numbers must be read for a line to count, which filters out the other
            // lines of the font text. A space in the pattern matches a run of spaces, so padded
            // columns parse too.
            if (std::sscanf(line.c_str(), "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d", &id,
                            &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]) == 8)
                chars[id] = v;
        }
        double pen = x;
        for (char c : s) {
            auto it = chars.find(c);
            // A character without a glyph is dropped and leaves the pen where it is.
            if (it == chars.end()) continue;
            const auto& v = it->second;
            cairo_save(cr_);
            cairo_translate(cr_, pen + v[4] * scale, y + v[5] * scale);
            cairo_scale(cr_, scale, scale);
            cairo_rectangle(cr_, 0, 0, v[2], v[3]);
            cairo_clip(cr_);
            cairo_set_source_surface(cr_, font->page.surface, -v[0], -v[1]);
            cairo_paint(cr_);
            cairo_restore(cr_);
            pen += v[6] * scale;
        }
    }

    // Draws a frame stretched to w by h while its corners keep their size. The rectangle (cx, cy,
    // cw, ch) is the stretchable middle, in pixels of the frame. An unknown name draws nothing.
    void nineSlice(const std::string& name, double x, double y, double w, double h, double cx, double cy, double cw,
                   double ch) {
        for (const Sheet* s : in_.sheets)
            for (const auto& f : s->frames) {
                if (f.name != name) continue;
                const double xs[] = {0, cx, cx + cw, static_cast<double>(f.w)};
                const double ys[] = {0, cy, cy + ch, static_cast<double>(f.h)};
                // The far border is measured back from the target's edge. With cx 37, cw 39, a
                // frame 113 wide and w 190, the cuts are 0, 37, 153 and 190, so the middle grows
                // from 39 to 116. The target must be larger than both borders together, because a
                // zero scale puts the cairo context in an error state.
                const double dx[] = {0, cx, w - (f.w - cx - cw), w};
                const double dy[] = {0, cy, h - (f.h - cy - ch), h};
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i) {
                        cairo_save(cr_);
                        // The clip is set before the scale, so it is in screen pixels. The source
                        // offset below comes after it and is in sheet pixels.
                        cairo_rectangle(cr_, x + dx[i], y + dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]);
                        cairo_clip(cr_);
                        cairo_translate(cr_, x + dx[i], y + dy[j]);
                        // Divides by the slice's source size, so the middle and all borders must
                        // be wider and higher than zero.
                        cairo_scale(cr_, (dx[i + 1] - dx[i]) / (xs[i + 1] - xs[i]), (dy[j + 1] - dy[j]) / (ys[j + 1] - ys[j]));
                        cairo_set_source_surface(cr_, s->texture, -f.x - xs[i], -f.y - ys[j]);
                        cairo_paint(cr_);
                        cairo_restore(cr_);
                    }
                return;
            }
    }

    void compose() {
        const std::string w = std::to_string(world_);
        // Parallax strips, shown at scale 2, bottoms on the screen's bottom.
        for (int i = 0; i < 2; ++i) frame("world" + w + "/bg_1.png", i * 1024 - 200, kScreenH, 0, 1, 2);
        for (int i = 0; i < 3; ++i) frame("world" + w + "/bg_2.png", i * 1024 - 500, kScreenH - 60, 0, 1, 2);
        // Scenery on the ground line.
        const double ground = kScreenH - 2 * kTile;
        // ground is 640 - 108 = 532, the top edge of tile row 1. Anchor y 1 stands a picture on
        // it, and the extra 2 sinks it slightly. The bush is one tile higher because x 600 falls
        // on the plateau.
        frame("world" + w + "/decoration/tree.png", 130, ground + 2, 0.5, 1);
        frame("world" + w + "/decoration/bush.png", 600, ground - kTile + 2, 0.5, 1);
        frame("world" + w + "/decoration/sign.png", 300, ground + 2, 0.5, 1);
        frame("world" + w + "/decoration/flowers.png", 40, ground + 2, 0.5, 1);
        // Ground: two rows, a slope up to a plateau, a gap, bricks and a ledge.
        for (int c = 0; c < 22; ++c) {
            if (c == 16 || c == 17) continue;  // a gap with a platform over it
            const bool plateau = c >= 9 && c <= 15;
            // Row of the surface tile, with fill below it: row 1 on low ground, row 2 on the
            // plateau.
            const int top = plateau ? 2 : 1;
            for (int r = 0; r < top; ++r) tile(9, c, r);
            // The slope takes row 2, the plateau's surface row, over two rows of fill. The
            // continue keeps the usual surface tile from replacing the fill in row 1.
            if (c == 8) {
                tile(9, c, 0);
                tile(9, c, 1);
                tile(11, c, 2);  // full slope from the low ground up to the plateau
                continue;
            }
            // The plateau's last column before the gap and the first column after it have tiles of
            // their own.
            tile(c == 18 ? 31 : (c == 15 ? 32 : 8), c, top);
        }
        for (int c = 4; c <= 7; ++c) tile(c == 5 ? 17 : 10, c, 5);
        for (int c = 12; c <= 14; ++c) tile(96, c, 6);
        tile(20, 19, 4);
        // Items and actors.
        for (int i = 0; i < 4; ++i) frame("images/tile/coin_" + std::to_string(1 + i % 6) + ".png", 4 * kTile + 27 + i * kTile, kScreenH - 6.5 * kTile);
        // The extra 27 is half a tile, which centres the coin in its column. 7.5 tiles up is the
        // middle of row 7, just above the tiles in row 6.
        for (int i = 0; i < 3; ++i) frame("images/tile/coin_1.png", 12 * kTile + 27 + i * kTile, kScreenH - 7.5 * kTile);
        frame("images/tile/item_shield.png", 19 * kTile + 27, kScreenH - 5.5 * kTile - kTile);
        frame("images/enemies/save_2.png", 21 * kTile, ground + 0, 0.5, 1);
        frame("images/enemies/spring_3.png", 20 * kTile, ground, 0.5, 1);
        frame("images/enemies/enemy0_2.png", 13 * kTile, ground - kTile, 0.5, 1);
        frame("images/enemies/enemy1_3.png", 17 * kTile, ground - 3 * kTile, 0.5, 0.5);
        frame("images/enemies/enemy4_1.png", 2 * kTile, ground, 0.5, 1);
        frame("images/platforms/platform_normal.png", 16 * kTile - 27, ground - 20, 0, 0);
        // Comes to y 326. The ledge in row 5 has its top at 316, so the frame's bottom edge lies
        // ten pixels inside the tile.
        frame("images/player/run_2.png", 5.5 * kTile, ground + 16 - 3 * kTile - 60, 0.5, 1);
        frame("images/tile/item_bullet.png", 7.5 * kTile, ground - 3 * kTile - 130);
        // HUD row.
        frame("images/top_ui_icon_heart.png", 40, 38);
        text("images/font_number_1.fnt", "x3", 66, 18);
        // Must come before the coin and the count, which lie on it. It spans y 16 to 60, so the
        // coin at 38 is centred.
        nineSlice("images/top_ui_coin_bg.png", 150, 16, 190, 44, 37, 13, 39, 16);
        frame("images/top_ui_icon_coin.png", 172, 38);
        text("images/font_number_1.fnt", "12/40", 200, 17);
        frame("images/btn/btn_pause.png", kScreenW / 2.0, 44);
        text("images/font_number_11.fnt", "02:35", kScreenW / 2.0 + 60, 14);
        frame("images/top_ui_icon_bullet.png", kScreenW - 170, 38);
        text("images/font_number_1.fnt", "x5", kScreenW - 144, 18);
        frame("images/boosts/shield.png", kScreenW - 60, 40);
        frame("images/boosts/shield_progress.png", kScreenW - 60, 40, 0.5, 0.5, 1, 0.8);
        // Touch buttons.
        frame("images/btn/btn_move_left.png", 90, kScreenH - 90, 0.5, 0.5, 1, 0.85);
        frame("images/btn/btn_move_right.png", 240, kScreenH - 90, 0.5, 0.5, 1, 0.85);
        frame("images/btn/btn_throw_active.png", kScreenW - 250, kScreenH - 80, 0.5, 0.5, 1, 0.85);
        frame("images/btn/btn_jump.png", kScreenW - 95, kScreenH - 100, 0.5, 0.5, 1, 0.85);
    }

    void composeTitle() {
        frame("images/title/background.png", kScreenW / 2.0, kScreenH / 2.0);
        frame("images/title/title_namegame.png", kScreenW / 2.0, kScreenH / 2.0 - 110 - 75);
        frame("images/btn/btn_play.png", kScreenW / 2.0, kScreenH / 2.0 + 64 - 15);
        const char* left[] = {"images/btn/btn_sound.png", "images/btn/btn_music.png", "images/control/btn_control.png",
                              "images/btn/btn_moregame.png"};
        // A 20 pixel margin plus 48 gives 68, then steps of 106: 68, 174, 280 and 386. The two
        // buttons on the right share the first two heights.
        for (int i = 0; i < 4; ++i) frame(left[i], 20 + 48, 20 + 48 + i * 106);
        frame("images/btn/btn_rate.png", kScreenW - 68, 68);
        frame("images/btn/btn_facebook_1.png", kScreenW - 68, 174);
    }

    void composeMap() {
        for (int i = 0; i < 3; ++i) frame("images/select_world/worldmap_bg.png", i * 512, kScreenH, 0, 1);
        const double midline = (kScreenH - 112) * 0.5 + 112;  // y down: below the top bar
        frame("images/select_world/worldmap_w1.png", 15 + 7 * 150 - 52 - 650, midline, 0, 0.5);
        for (int n = 1; n <= 7; ++n) {
            // Points zigzag around the midline at 376: the first is at (15, 456), the second at
            // (165, 296).
            const double x = 15 + n * 150 - 150, y = midline + (n % 2 ? 80 : -80);
            frame("images/select_world/worldmap_w1_1.png", x, y + 40);
            frame(n <= 4 ? "images/select_world/worldmap_checkpoint_1.png" : "images/select_world/worldmap_checkpoint_2.png", x, y);
            if (n <= 4) {
                frame("images/select_world/worldmap_checkpoint_3.png", x, y);
                // Points 1, 2 and 3 get three, two and one star frames, all drawn at the point
                // itself. Point 4 gets none.
                for (int k = 1; k <= (n == 4 ? 0 : 4 - n); ++k)
                    frame("images/select_world/worldmap_checkpoint_star" + std::to_string(k) + ".png", x, y);
            }
            char num[12];  // room for any int: the compiler cannot always see the loop bound
            std::snprintf(num, sizeof num, "%02d", n);
            // text() places by the top left corner, so the number is shifted left and up to sit on
            // the point.
            text("images/font_number_3.fnt", num, x - 28, y - 52 + 4, 0.85);
        }
        // top bar
        nineSlice("images/select_world/ui_top_gem_bg_1.png", 15, 4, 220, 112, 47, 17, 49, 20);
        frame("images/select_world/ui_top_gem_bg_2.png", 47, 53);
        text("images/font_number_5.fnt", "150", 100, 32, 0.9);
        frame("images/select_world/btn/btn_add.png", 232, 52, 0.5, 0.5, 0.85);
        // Button file first, caption file second. The button lies in the btn subfolder, the
        // caption one level above. The loop count of 6 must match the rows.
        const char* row[][2] = {{"btn_gift", "text_gift_collect"}, {"btn_shop", "text_shop"}, {"btn_watchvideo", "text_free"},
                                {"btn_rate", "text_rate"}, {"btn_moregame", "text_moregame"}, {"btn_facebook", "text_fb_page"}};
        for (int i = 0; i < 6; ++i) {
            const double x = 340 + i * 130, y = 60;
            frame(std::string("images/select_world/btn/") + row[i][0] + ".png", x, y);
            frame(std::string("images/select_world/") + row[i][1] + ".png", x + 2, y + 46);
        }
    }

    // Darkens what has been drawn so far by half, so it belongs after the level and before the
    // panel.
    void dim() {
        cairo_rectangle(cr_, 0, 0, kScreenW, kScreenH);
        cairo_set_source_rgba(cr_, 0, 0, 0, 0.5);
        cairo_fill(cr_);
    }

    // The level-complete pop-up, laid out as the banner code places it.
    void composeLevelComplete() {
        compose();
        dim();
        const double bw = 432, bh = 235, bx = (kScreenW - bw) / 2, by = (kScreenH - bh) / 2 + 40;
        nineSlice("images/board_bg.png", bx, by, bw, bh, 53, 50, 77, 58);
        const double bannerBottom = by + 55;
        frame("images/ui_endgame/ui_effect_star_1.png", kScreenW / 2.0, bannerBottom - 5, 0.5, 1);
        frame("images/ui_endgame/ui_board_banner_win.png", kScreenW / 2.0, bannerBottom, 0.5, 1);
        // The three star frames share the banner's point and anchor, so the spacing between them
        // comes from the pictures themselves.
        frame("images/ui_endgame/ui_star_0.png", kScreenW / 2.0, bannerBottom, 0.5, 1);
        frame("images/ui_endgame/ui_star_1.png", kScreenW / 2.0, bannerBottom, 0.5, 1);
        frame("images/ui_endgame/ui_star_2.png", kScreenW / 2.0, bannerBottom, 0.5, 1);
        const double coinY = bannerBottom + 5 + 36;
        frame("images/ui_endgame/ui_board_bg_coin.png", kScreenW / 2.0, coinY);
        text("images/font_number_1.fnt", "38/40", kScreenW / 2.0 - 20, coinY - 24);
        const double nextY = by + bh - 55;
        frame("images/ui_endgame/btn/btn_nextlevel.png", kScreenW / 2.0, nextY);
        frame("images/btn/btn_home.png", kScreenW / 2.0 - 100 - 65, nextY - 20);
        frame("images/btn/btn_replay.png", kScreenW / 2.0 + 100 + 65, nextY - 20);
    }

    void composePause() {
        compose();
        dim();
        const double bw = 470, bh = 400, bx = (kScreenW - bw) / 2, by = (kScreenH - bh) / 2;
        nineSlice("images/board_bg.png", bx, by, bw, bh, 53, 50, 77, 58);
        // y is a running centre line. From by = 120 the title sits at 165 and the continue button
        // at 223. The loop then places the others at 303, 381 and 459.
        double y = by + 7 + 38;
        frame("images/pause/paused_tittle.png", kScreenW / 2.0, y);
        y += 38 - 20 + 40;
        frame("images/pause/btn_continue.png", kScreenW / 2.0, y);
        const char* rest[] = {"images/pause/btn_replay_pause.png", "images/pause/btn_home_pause.png", "images/pause/btn_control.png"};
        y += 40;
        for (const char* r : rest) {
            y += 2 + 38;
            frame(r, kScreenW / 2.0, y);
            y += 38;
        }
        // The loop leaves y 38 below the last button, so taking 38 off puts these two level with
        // it.
        frame("images/btn/btn_music.png", kScreenW / 2.0 - 130 - 2 - 48, y - 38);
        frame("images/btn/btn_sound.png", kScreenW / 2.0 + 130 + 2 + 48, y - 38);
    }

    bool save(const std::string& path) { return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS; }

private:
    // Held by reference, so the inputs must outlive the scene.
    const PreviewInputs& in_;
    // Counted from 1, as in the world folder names. tile() subtracts 1 for the tileset index.
    int world_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace

// The path is a pattern for several names: "out/p.png" gives out/p_title.png, out/p_map.png,
// out/p_complete.png and out/p_pause.png, then out/p1.png and so on.
bool writePreview(const std::string& path, const PreviewInputs& in) {
    const size_t dot = path.rfind('.');
    bool ok = true;
    const std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    {
        Scene title(in, 1);
        title.composeTitle();
        // save() stands first in the &&, so it still runs after an earlier failure and the
        // remaining pictures get written.
        ok = title.save(stem + "_title.png") && ok;
        Scene map(in, 1);
        map.composeMap();
        ok = map.save(stem + "_map.png") && ok;
        Scene done(in, 1);
        done.composeLevelComplete();
        ok = done.save(stem + "_complete.png") && ok;
        // The pause screen shows world 2 and draws its tiles, so at least two tilesets are needed.
        Scene pause(in, 2);
        pause.composePause();
        ok = pause.save(stem + "_pause.png") && ok;
    }
    for (int w = 1; w <= static_cast<int>(in.tilesets.size()); ++w) {
        Scene s(in, w);
        s.compose();
        const std::string name = stem + std::to_string(w) +
                                 (dot == std::string::npos ? ".png" : path.substr(dot));
        ok = s.save(name) && ok;
    }
    return ok;
}

} // namespace assetgen
