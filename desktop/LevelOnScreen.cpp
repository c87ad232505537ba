/*
 * Walks the running scene's node tree to the level's layer, and turns its play state and the
 * shared level counters into an outcome and a result line. A missing layer counts as still
 * running, so the outcome can be asked for before a level is on screen.
 */
#include "desktop/LevelOnScreen.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "level/GameLayer.h"
#include "level/LevelData.h"


namespace desktop {

namespace {

// The game scene holds the layer as a child; a fade holds the scene.
constexpr int kSearchDepth = 3;

// Depth-first, testing a node before its children. Starting at 3, it tests the scene and three
// generations below it, and goes no deeper however large the tree is.
GameLayer* search(qe::Node* node, int depth) {
    if (auto* layer = dynamic_cast<GameLayer*>(node)) return layer;
    if (depth == 0) return nullptr;
    for (qe::Node* child : node->getChildren())
        if (GameLayer* layer = search(child, depth - 1)) return layer;
    return nullptr;
}

} // namespace

GameLayer* findGameLayer() {
    qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
    return scene ? search(scene, kSearchDepth) : nullptr;
}

Outcome outcomeOf(const GameLayer* layer) {
    if (!layer) return Outcome::RUNNING;
    switch (layer->getPlayState()) {
    case GameLayer::PlayState::COMPLETED: return Outcome::COMPLETED;
    // Both losses share one play state; only the layer's timeUp flag tells them apart.
    case GameLayer::PlayState::GAME_OVER: return layer->timeUp ? Outcome::TIME_UP : Outcome::DIED;
    default: return Outcome::RUNNING;
    }
}

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::COMPLETED: return "completed";
    case Outcome::DIED: return "died";
    case Outcome::TIME_UP: return "time-up";
    default: return "running";
    }
}

RunResult currentResult(Outcome outcome, int frames) {
    const LevelData* level = LevelData::getInstance();
    RunResult r;
    r.outcome = outcomeName(outcome);
    r.coins = level->coins;
    r.totalCoins = level->totalCoins;
    r.lives = level->lives;
    r.timeLeft = level->timeRemaining;
    r.frames = frames;
    return r;
}

std::string resultLine(Outcome outcome, int frames) { return "result: " + formatRunResult(currentResult(outcome, frames)); }

} // namespace desktop
