// Sprites from one sheet drawn through the scene graph and renderer, against
// the same quads handed straight to SDL_RenderGeometry in one call, on the
// same 960x640 offscreen surface. Two regimes: 5,000 sprites of 64 pixels
// (pixel-bound; budget: ratio at most 1.1) and 20,000 sprites of 1 pixel
// (overhead-bound: tree walk, transforms, batching; budget: at most 1.5).
// The scene graph is timed as the game draws (plain quads copied straight
// into the surface) and with every quad sent through SDL, which is the
// renderer's own overhead over SDL. Frames alternate between the paths so
// machine load hits them alike; the figures are medians after warm-up frames.
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/RenderView.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kFrameWidth = 960;
constexpr int kFrameHeight = 640;
constexpr float kContentScale = 2.f;  // frame pixels per design point, as in the game
constexpr int kSheetSide = 512;       // pixels
constexpr int kWarmUpFrames = 5;
constexpr int kMeasuredFrames = 31;
constexpr int kSpritesPerGroup = 100;

struct Regime {
    const char* name;
    int sprites;
    int sidePixels;
    double budget;  // scene-graph time over direct time
};

// A sheet of square frames of `side` pixels with soft, partly transparent pictures.
qe::Texture2D* makeSheet(int side) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y)
        for (int x = 0; x < kSheetSide; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kSheetSide + x) * 4];
            int fx = x % side, fy = y % side;
            bool edge = fx < side / 8 || fy < side / 8 || fx >= side - side / 8 || fy >= side - side / 8;
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>((x ^ y) * 3);
            p[3] = edge ? 0 : static_cast<uint8_t>(160 + (fx + fy) % 96);
        }
    auto* texture = new qe::Texture2D();
    if (!texture->initWithData(std::move(rgba), kSheetSide, kSheetSide)) {
        std::fprintf(stderr, "cannot make the sheet of %d-pixel frames\n", side);
        std::exit(1);
    }
    texture->autorelease();
    return texture;
}

struct Placed {
    float x, y;  // design points, the sprite's centre
    qe::SpriteFrame* frame;
};

// Deterministic positions spread over the whole frame.
std::vector<Placed> placeSprites(const Regime& regime, const std::vector<qe::SpriteFrame*>& frames) {
    std::vector<Placed> placed;
    placed.reserve(static_cast<size_t>(regime.sprites));
    unsigned seed = 12345;
    auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 8; };
    float w = kFrameWidth / kContentScale, h = kFrameHeight / kContentScale;
    for (int i = 0; i < regime.sprites; ++i) {
        float x = static_cast<float>(next() % 10000) / 10000.f * w;
        float y = static_cast<float>(next() % 10000) / 10000.f * h;
        placed.push_back({x, y, frames[next() % frames.size()]});
    }
    return placed;
}

qe::Scene* buildScene(const std::vector<Placed>& placed) {
    qe::Scene* scene = qe::Scene::create();
    qe::Layer* layer = qe::Layer::create();
    scene->addChild(layer);
    qe::Node* group = nullptr;
    for (size_t i = 0; i < placed.size(); ++i) {
        if (i % kSpritesPerGroup == 0) {
            group = qe::Node::create();
            layer->addChild(group);
        }
        qe::Sprite* sprite = qe::Sprite::createWithSpriteFrame(placed[i].frame);
        sprite->setPosition(placed[i].x, placed[i].y);
        group->addChild(sprite);
    }
    return scene;
}

// Frame pixels rounded to 1/64 as the renderer does, so that both paths hand
// SDL the same rectangles (a width a hair off 64 makes SDL stretch the copy).
float snap(float pixels) { return std::round(pixels * 64.f) / 64.f; }

// The quads the scene graph draws, in frame pixels, for the direct path.
void buildDirectQuads(const std::vector<Placed>& placed, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    for (const Placed& p : placed) {
        qe::Rect r = p.frame->getRectInPixels();
        float half = r.size.width / 2.f;
        float x0 = snap(p.x * kContentScale - half), x1 = snap(p.x * kContentScale + half);
        float y0 = snap(kFrameHeight - p.y * kContentScale - half), y1 = snap(kFrameHeight - p.y * kContentScale + half);
        float u0 = r.getMinX() / kSheetSide, u1 = r.getMaxX() / kSheetSide;
        float v0 = r.getMinY() / kSheetSide, v1 = r.getMaxY() / kSheetSide;
        int base = static_cast<int>(vertices.size());
        SDL_Color white{255, 255, 255, 255};
        vertices.push_back({{x0, y1}, white, {u0, v1}});
        vertices.push_back({{x1, y1}, white, {u1, v1}});
        vertices.push_back({{x0, y0}, white, {u0, v0}});
        vertices.push_back({{x1, y0}, white, {u1, v0}});
        for (int k : {0, 1, 2, 1, 3, 2}) indices.push_back(base + k);
    }
}

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Result {
    double sceneMs, sceneThroughSDLMs, directMs;
    size_t drawCalls, textureSwitches;
    double differingPixels;  // share of the frame where the two paths disagree
};

double shareOfDifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t differing = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3]) ++differing;
    return static_cast<double>(differing) / static_cast<double>(a.size() / 4);
}

Result runRegime(const Regime& regime, qe::RenderView* view) {
    qe::Director* director = qe::Director::getInstance();
    qe::Texture2D* sheet = makeSheet(regime.sidePixels);
    std::vector<qe::SpriteFrame*> frames;
    for (int y = 0; y + regime.sidePixels <= kSheetSide; y += regime.sidePixels)
        for (int x = 0; x + regime.sidePixels <= kSheetSide && frames.size() < 64; x += regime.sidePixels)
            frames.push_back(qe::SpriteFrame::createWithTexture(
                sheet, qe::Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(regime.sidePixels),
                                static_cast<float>(regime.sidePixels))));
    for (qe::SpriteFrame* f : frames) f->retain();
    std::vector<Placed> placed = placeSprites(regime, frames);
    director->runWithScene(buildScene(placed));

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    buildDirectQuads(placed, vertices, indices);
    SDL_Renderer* sdl = view->getSDLRenderer();
    SDL_Texture* texture = sheet->getSDLTexture(view);
    auto directFrame = [&]() {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderGeometry(sdl, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        SDL_RenderFlush(sdl);
    };

    qe::Renderer* renderer = director->getRenderer();
    std::vector<double> sceneTimes, sceneThroughSDLTimes, directTimes;
    for (int i = 0; i < kWarmUpFrames + kMeasuredFrames; ++i) {
        double t0 = nowMs();
        director->mainLoop(1.f / 60.f);
        double t1 = nowMs();
        renderer->setDirectCopies(false);
        director->mainLoop(1.f / 60.f);
        renderer->setDirectCopies(true);
        double t2 = nowMs();
        directFrame();
        double t3 = nowMs();
        if (i < kWarmUpFrames) continue;
        sceneTimes.push_back(t1 - t0);
        sceneThroughSDLTimes.push_back(t2 - t1);
        directTimes.push_back(t3 - t2);
    }
    const qe::Renderer::Stats& stats = director->getRenderer()->getLastFrameStats();
    std::vector<uint8_t> scenePixels, directPixels;
    int w = 0, h = 0;
    director->mainLoop(1.f / 60.f);
    bool read = view->readPixels(scenePixels, w, h);
    directFrame();
    read = view->readPixels(directPixels, w, h) && read;
    Result result{median(sceneTimes), median(sceneThroughSDLTimes), median(directTimes), stats.drawCalls,
                  stats.textureSwitches,
                  read ? shareOfDifferingPixels(scenePixels, directPixels) : 1.0};  // unread: nothing agrees
    director->reset();
    for (qe::SpriteFrame* f : frames) f->release();
    return result;
}

} // namespace

int main() {
    if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    qe::Director* director = qe::Director::getInstance();
    qe::RenderView* view = qe::RenderView::createOffscreen(kFrameWidth, kFrameHeight);
    if (!view) {
        std::fprintf(stderr, "no offscreen view: %s\n", qe::RenderView::getLastError().c_str());
        return 1;
    }
    view->setDesignResolutionSize(kFrameWidth / kContentScale, kFrameHeight / kContentScale,
                                  qe::ResolutionPolicy::FIXED_HEIGHT);
    director->setRenderView(view);
    director->setContentScaleFactor(kContentScale);

    const Regime regimes[] = {
        {"5000 sprites of 64 px (pixel-bound)", 5000, 64, 1.1},
        {"20000 sprites of 1 px (overhead-bound)", 20000, 1, 1.5},
    };
    bool withinBudget = true;
    std::printf("median of %d frames after %d warm-up frames, %dx%d offscreen software renderer\n", kMeasuredFrames,
                kWarmUpFrames, kFrameWidth, kFrameHeight);
    for (const Regime& regime : regimes) {
        Result r = runRegime(regime, view);
        double ratio = r.sceneMs / r.directMs;
        // The path through SDL is the one windows draw with: it keeps the budget too.
        withinBudget = withinBudget && ratio <= regime.budget && r.sceneThroughSDLMs / r.directMs <= regime.budget;
        std::printf("%-40s scene graph %8.2f ms (through SDL %8.2f ms)  direct %8.2f ms  ratio %.3f (through SDL "
                    "%.3f, budget %.1f)  draw calls %zu, texture switches %zu, pixels differing %.4f%%\n",
                    regime.name, r.sceneMs, r.sceneThroughSDLMs, r.directMs, ratio, r.sceneThroughSDLMs / r.directMs,
                    regime.budget, r.drawCalls, r.textureSwitches, 100.0 * r.differingPixels);
    }
    director->end();
    qe::AutoreleasePool::getInstance()->clear();
    return withinBudget ? 0 : 2;
}
