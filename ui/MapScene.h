#pragma once
// The world map: one long horizontally scrolling picture of the five worlds
// on which all 100 stages sit as badges, zig-zagging along the middle and
// climbing over each world's picture for its stages 7 to 11. Locked stages
// are grey and do not react; touching an open one starts it. When the map
// opens, the last unlocked stage is brought into view.

#include "engine/2d/Scene.h"

#include <map>

namespace qe {
class Menu;
class MenuItem;
}
class MyScrollView;

class MapScene : public qe::Scene {
public:
    static constexpr float kFadeToGameSeconds = 0.5f;
    static constexpr float kBannerCheckSeconds = 1.f;
    static constexpr int kGroundZ = 2;
    static constexpr int kStageMenuZ = 3;
    static constexpr int kWorldPictureZ = 1;
    static constexpr int kBackgroundZ = 0;

    static constexpr float kFadeFromLevelSeconds = 0.5f;

    static MapScene* create();
    // Leaves the level for the world map: the level's music stops and a new
    // map fades in.
    static void openFromLevel();
    [[nodiscard]] bool init() override;

    // Builds the scroll view, the stage badges, the world pictures and the background.
    void createBackgrounds();
    // The callback of every stage badge.
    void onStageTouched(qe::Ref* sender);
    // Keeps the banner ad hidden on the map (every second).
    void checkShowBanner(float delta);
    // Scrolls so that the stage's badge sits as near the middle of the view
    // as the map's ends allow.
    void scrollToStage(int stage);
    // A resized window: the view takes the new window, the map stays where it was as far as its ends allow.
    void layOutForWindow();

    // Starts the map's music, then brings the last unlocked stage into view.
    void onEnter() override;
    // Lets the map's big sheet go.
    void onExit() override;

    MyScrollView* getScrollView() const { return _scrollView; }
    qe::Node* getContainer() const { return _container; }
    qe::Menu* getStageMenu() const { return _stageMenu; }
    // Each stage's place in the zig-zag at layout time (stages 7 to 11 of a
    // world are then moved onto its picture; this keeps the zig-zag place).
    const std::map<int, qe::Vec2>& getStagePositions() const { return _stagePositions; }

protected:
    MapScene() = default;

private:
    qe::MenuItem* createStageItem(int stage);
    void layOutStages(float midline);
    void placeWorldPictures(float midline);
    void addBackground();

    MyScrollView* _scrollView = nullptr;  // a child
    qe::Node* _container = nullptr;       // in the scroll view
    qe::Menu* _stageMenu = nullptr;       // in the container
    std::map<int, qe::Vec2> _stagePositions;
};
