// difficultyplot: draws the figures of `levelsolver difficulty --out` as one
// PNG, a panel per world: for each stage a pale bar of the copies of its
// winning run with a stretch's inputs jittered that fail, a dark bar of those
// with one input jittered that fail (the taller, the harder), a dot for the
// moves the solver needed per second of play (log scale), and the world's
// medians of the pale bars and of the dots as lines. It also prints the
// levels far harder than their neighbours.
#include "app/StageNumbers.h"
#include "tools/solver/Difficulty.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 300;
constexpr double kTop = 46, kBottom = 40, kLeft = 44, kRight = 44, kGap = 12;
constexpr double kMaxLogMoves = 3;  // 1000 moves per second of play at the top

void text(cairo_t* cr, double x, double y, const std::string& s, double size, double alignX) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, x - e.width * alignX - e.x_bearing, y);
    cairo_show_text(cr, s.c_str());
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// Paints in layers, later over earlier: white ground, grid, then for each world its bars and dots,
// median lines and frame. y grows downwards, so heights are taken off baseY.
void draw(cairo_t* cr, const std::vector<solver::LevelDifficulty>& levels) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, kWidth / 2.0, 16,
         "Copies of the winning run that fail (%, left): pale = a stretch's inputs jittered, dark = one input", 12,
         0.5);
    text(cr, kWidth / 2.0, 33, "dots = solver moves per second of play (log, right); lines = world medians of pale and dots",
         12, 0.5);
    const double panelW = (kWidth - kLeft - kRight - kGap * (StageNumbers::WORLDS - 1)) / StageNumbers::WORLDS;
    const double plotH = kHeight - kTop - kBottom;
    // With these sizes the plot is 214 high and its base lies at 260, so the 25% line is at 260 -
    // 53.5 = 206.5.
    const double baseY = kTop + plotH;
    for (int tick = 0; tick <= 100; tick += 25) {
        const double y = baseY - plotH * tick / 100.0;
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, kLeft, y + 0.5);
        cairo_line_to(cr, kWidth - kRight, y + 0.5);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        text(cr, kLeft - 5, y + 4, std::to_string(tick), 10, 1);
    }
    for (int p = 0; p <= static_cast<int>(kMaxLogMoves); ++p) {
        const double y = baseY - plotH * p / kMaxLogMoves;
        // Rounded before the cast, which would otherwise cut down a power that comes out just
        // below its whole number.
        text(cr, kWidth - kRight + 5, y + 4, std::to_string(static_cast<int>(std::lround(std::pow(10, p)))), 10, 0);
    }
    for (int world = 1; world <= StageNumbers::WORLDS; ++world) {
        const double x0 = kLeft + (world - 1) * (panelW + kGap);
        const double barW = panelW / StageNumbers::STAGES_PER_WORLD;
        std::vector<double> fails, logs;
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        text(cr, x0 + panelW / 2, kHeight - 8, "world " + std::to_string(world) + " (stages 1-20)", 11, 0.5);
        for (const solver::LevelDifficulty& d : levels) {
            if (StageNumbers::worldForLevel(d.level) != world) continue;
            const int stage = StageNumbers::stageForLevel(d.level);
            const double fail = 1 - d.winShare();
            const double failOne = 1 - d.oneWinShare();
            fails.push_back(fail);
            const double bx = x0 + (stage - 1) * barW;
            cairo_set_source_rgb(cr, 0.72, 0.82, 0.95);
            cairo_rectangle(cr, bx + 1, baseY - plotH * fail, barW - 2, plotH * fail);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.20, 0.40, 0.75);
            // Narrower than the pale bar by 1.5 on either side, so the pale edges still show when
            // the dark bar is the taller.
            cairo_rectangle(cr, bx + 2.5, baseY - plotH * failOne, barW - 5, plotH * failOne);
            cairo_fill(cr);
            // The floor of 1 comes first, since the logarithm of 0 is minus infinity. 100 moves
            // per second gives 2, a dot two thirds of the way up; 1 or less sits on the base line,
            // 1000 or more at the top.
            const double logMoves = std::clamp(std::log10(std::max(1.0, d.movesPerSecond())), 0.0, kMaxLogMoves);
            logs.push_back(logMoves);
            // A level the solver gave up on gets a darker dot.
            cairo_set_source_rgb(cr, d.effortSolved ? 0.85 : 0.5, 0.25, 0.1);
            // cairo_arc would draw a line from a current point to the circle; the fill before it
            // has emptied the path, so there is none.
            cairo_arc(cr, bx + barW / 2, baseY - plotH * logMoves / kMaxLogMoves, 2.6, 0, 2 * M_PI);
            cairo_fill(cr);
            if (stage % 5 == 0) {
                cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
                text(cr, bx + barW / 2, baseY + 13, std::to_string(stage), 9, 0.5);
            }
        }
        // share is a height from 0 to 1, so the median of the logarithms is divided by
        // kMaxLogMoves first: 1.5 lies halfway up.
        auto medianLine = [&](double share, double r, double g, double b) {
            const double y = baseY - plotH * share;
            cairo_set_source_rgb(cr, r, g, b);
            cairo_set_line_width(cr, 1.5);
            cairo_move_to(cr, x0, y);
            cairo_line_to(cr, x0 + panelW, y);
            cairo_stroke(cr);
        };
        if (!fails.empty()) {
            medianLine(median(fails), 0.20, 0.40, 0.75);
            medianLine(median(logs) / kMaxLogMoves, 0.85, 0.25, 0.1);
        }
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, x0 + 0.5, kTop + 0.5, panelW - 1, plotH);
        cairo_stroke(cr);
    }
}

} // namespace

// Exit code 2 means wrong arguments or figures that cannot be read or parsed, 1 an image that
// cannot be written. The levels are printed before drawing, so they come out even when the image
// fails.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: difficultyplot FIGURES OUT.png\n"
                             "  FIGURES: the file of levelsolver difficulty --out\n");
        return 2;
    }
    std::vector<solver::LevelDifficulty> levels;
    std::string error;
    if (!solver::loadDifficulty(argv[1], levels, error)) {
        std::fprintf(stderr, "difficultyplot: %s: %s\n", argv[1], error.c_str());
        return 2;
    }
    std::printf("levels far harder than their neighbours:");
    for (int level : solver::harderThanNeighbours(levels)) std::printf(" %d", level);
    std::printf("\n");
    // If creation fails, cairo returns a surface in an error state; drawing on it does nothing and
    // the PNG write returns its error, so the failure shows in the status checked below.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    draw(cr, levels);
    // The context held its own reference to the surface, which lives on until it is destroyed
    // after the write.
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[2]);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "difficultyplot: cannot write %s: %s\n", argv[2], cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
