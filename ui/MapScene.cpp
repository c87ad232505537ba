/*
 * Builds the scrolling world map and starts the level whose badge is touched. init loads the
 * sprite sheets, then fills one container inside the scroll view: badges first, then the world
 * pictures, which move some badges, then the background strips, which reach as far as the recorded
 * stage places. A badge's tag is its stage number, and later steps find badges by it. A touch
 * fills LevelData before LevelScene opens the level. onEnter adds the top bar and scrolls to the
 * last unlocked stage.
 */
#include "ui/MapScene.h"

#include "app/StageNumbers.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Transition.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "level/LevelData.h"
#include "platform/GameEventLogs.h"
#include "platform/Native.h"
#include "toolkit/MenuHelper.h"
#include "toolkit/SoundManager.h"
#include "toolkit/UiMetrics.h"
#include "ui/LevelScene.h"
#include "ui/MapTopUI.h"
#include "ui/MyScrollView.h"
#include "ui/StageNode.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kSheets[] = {"images/select_world_1.plist", "images/select_world_2.plist"};
const char* const kBigSheetTexture = "images/select_world_1.png";
const char* const kTopBarButton = "images/select_world/btn/btn_shop.png";
const char* const kBackgroundFrame = "images/select_world/worldmap_bg.png";
const char* const kWorldPictureFrame = "images/select_world/worldmap_w%d.png";
const char* const kStageGroundFrame = "images/select_world/worldmap_w%d_1.png";
const char* const kButtonSound = "sound_btnDown.mp3";
const char* const kMapMusic = "title_music.mp3";
const char* const kTickKey = "MapScene::tick";
const char* const kBannerKey = "MapScene::checkShowBanner";

// Stage n stands 15 + 150 n px from the safe area's left edge, so stage 1 is at 165 px and stage 2
// at 315 px.
constexpr float kFirstStageXPx = 15.f;
constexpr float kStageSpacingPx = 150.f;
constexpr float kZigZagPx = 80.f;
constexpr float kMapEndMarginPx = 100.f;

// Stages 7 to 11 of each world stand on the world's picture, at these
// places from the picture's lower-left corner (px).
constexpr int kFirstStageOnPicture = 7;
struct PicturePlace {
    float dx, dy;
};
constexpr PicturePlace kPicturePlaces[] = {{81, 178}, {203, 235}, {320, 185}, {435, 158}, {575, 163}};

// The pattern must hold exactly one %d: world 2 with the ground pattern gives
// images/select_world/worldmap_w2_1.png.
std::string frameName(const char* pattern, int world) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, world);
    return name;
}

} // namespace

MapScene* MapScene::create() {
    auto* scene = new MapScene();
    return qe::createWith(scene, scene->init());
}

void MapScene::openFromLevel() {
    SoundManager::getInstance()->stopBackgroundMusic();
    qe::Director::getInstance()->replaceScene(qe::TransitionFade::create(kFadeFromLevelSeconds, MapScene::create()));
}

bool MapScene::init() {
    if (!Scene::init()) return false;
    for (const char* sheet : kSheets) qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    createBackgrounds();
    qe::Director::onResized(this, [this] { layOutForWindow(); });
    schedule([](float) {}, kTickKey);
    Native::ApplovinAds::getInstance()->hideBannerIfVisible();
    schedule([this](float delta) { checkShowBanner(delta); }, kBannerCheckSeconds, kBannerKey);
    return true;
}

void MapScene::checkShowBanner(float) { Native::ApplovinAds::getInstance()->hideBannerIfVisible(); }

void MapScene::createBackgrounds() {
    qe::Director* director = qe::Director::getInstance();
    const qe::Size win = director->getWinSize();
    _container = qe::Node::create();
    _scrollView = MyScrollView::create(win, _container);
    _scrollView->setTouchEnabled(true);
    _scrollView->setDirection(qe::ScrollView::Direction::HORIZONTAL);
    _scrollView->setPosition(0.f, 0.f);
    _scrollView->setAnchorPoint(qe::Vec2::ZERO);
    addChild(_scrollView);

    // The badges zig-zag about the middle of the space under the top bar.
    qe::Sprite* barButton = qe::Sprite::createWithSpriteFrameName(kTopBarButton);
    // The button is made only to measure the bar's height and is not added to the map. With a safe
    // top of 640 and a height of 100 the midline is 270; without the picture it is 320.
    const float barHeight = barButton ? barButton->getContentSize().height : 0.f;
    const float midline = (director->getSafeAreaRect().getMaxY() - barHeight) * 0.5f;
    // The order matters: the world pictures look up badges in the menu that layOutStages makes,
    // and the background reads the stage places it recorded.
    layOutStages(midline);
    placeWorldPictures(midline);
    addBackground();
}

// Makes a badge from three separate pictures, one per state of the menu item. Null when one of
// them cannot be made, and layOutStages then leaves a gap at that stage. A locked stage gets no
// stars and is disabled.
qe::MenuItem* MapScene::createStageItem(int stage) {
    StageNode* normal = StageNode::create(stage);
    StageNode* pressed = StageNode::create(stage);
    StageNode* disabled = StageNode::create(stage);
    if (!normal || !pressed || !disabled) return nullptr;
    pressed->setCascadeColorEnabled(true);
    pressed->setColor(qe::Color3B::GRAY);
    disabled->locked();
    auto* item = qe::MenuItemSprite::create(normal, pressed, disabled, [this](qe::Ref* sender) { onStageTouched(sender); });
    UserData* user = UserData::getInstance();
    if (user->isStageUnlocked(stage)) {
        // A negative count becomes 0 first, since the cast to unsigned would turn it into a huge
        // number.
        const unsigned stars = static_cast<unsigned>(std::max(user->getStageStar(stage), 0));
        for (StageNode* picture : {normal, pressed, disabled}) picture->setVisibleStars(stars);
    } else {
        item->setEnabled(false);
    }
    item->setTag(stage);
    return item;
}

void MapScene::layOutStages(float midline) {
    const float left = qe::Director::getInstance()->getSafeAreaRect().getMinX() + UiMetrics::px(kFirstStageXPx);
    qe::Vector<qe::MenuItem*> items;
    for (int stage = 1; stage <= StageNumbers::LEVELS; ++stage) {
        qe::MenuItem* item = createStageItem(stage);
        if (!item) continue;
        // Odd stages hang 80 px below the midline, even ones stand 80 px above it.
        const float y = midline + (stage % 2 == 1 ? -UiMetrics::px(kZigZagPx) : UiMetrics::px(kZigZagPx));
        item->setPosition(left + stage * UiMetrics::px(kStageSpacingPx), y);
        qe::Sprite* ground =
            qe::Sprite::createWithSpriteFrameName(frameName(kStageGroundFrame, StageNumbers::worldForLevel(stage)));
        if (ground) {
            ground->setPosition(item->getPosition());
            _container->addChild(ground, kGroundZ);
            // The badge remembers its ground so that placeWorldPictures can move both together.
            item->setUserData(ground);
        }
        _stagePositions[stage] = item->getPosition();
        items.pushBack(item);
    }
    _stageMenu = qe::Menu::createWithArray(items);
    _stageMenu->setPosition(0.f, 0.f);
    _container->addChild(_stageMenu, kStageMenuZ);
}

// Lays one picture per world from the left edge of its stage 7 badge and moves five badges onto
// it. With the 100 stages split over five worlds, world 2 begins at 7 + 20 = 27 and its picture
// takes stages 27 to 31. A missing picture leaves that world's badges in the zig-zag.
void MapScene::placeWorldPictures(float midline) {
    for (int world = 1; world <= StageNumbers::WORLDS; ++world) {
        const int first = kFirstStageOnPicture + StageNumbers::STAGES_PER_WORLD * (world - 1);
        qe::Node* firstItem = _stageMenu->getChildByTag(first);
        if (!firstItem) continue;
        qe::Sprite* picture = qe::Sprite::createWithSpriteFrameName(frameName(kWorldPictureFrame, world));
        if (!picture) continue;
        picture->setAnchorPoint(qe::Vec2(0.f, 0.5f));
        // Read before that badge is moved below, so the picture starts at its zig-zag place.
        picture->setPosition(firstItem->getBoundingBox().getMinX(), midline);
        _container->addChild(picture, kWorldPictureZ);
        const qe::Rect box = picture->getBoundingBox();
        for (int i = 0; i < static_cast<int>(std::size(kPicturePlaces)); ++i) {
            qe::Node* item = _stageMenu->getChildByTag(first + i);
            if (!item) continue;
            item->setPosition(box.getMinX() + UiMetrics::px(kPicturePlaces[i].dx),
                              box.getMinY() + UiMetrics::px(kPicturePlaces[i].dy));
            if (auto* ground = static_cast<qe::Node*>(item->getUserData())) ground->setPosition(item->getPosition());
        }
    }
}

void MapScene::addBackground() {
    qe::Director* director = qe::Director::getInstance();
    const qe::Size win = director->getWinSize();
    const float safeWidth = director->getSafeAreaRect().size.width;
    // The map is ordered by stage, so its last entry is the rightmost zig-zag place.
    const float end = _stagePositions.empty() ? 0.f : _stagePositions.rbegin()->second.x;
    // Enlarges the strips when the safe area is narrower than the window: 1200 over 1000 gives
    // 1.2. An empty safe area gives 1 instead of a division by zero.
    const float scale = (safeWidth > 0.f && win.width >= safeWidth) ? win.width / safeWidth : 1.f;
    float x = 0.f;
    while (x <= end) {
        qe::Sprite* strip = qe::Sprite::createWithSpriteFrameName(kBackgroundFrame);
        if (!strip) break;
        strip->setAnchorPoint(qe::Vec2::ZERO);
        strip->setScale(scale);
        strip->setPosition(x, 0.f);
        _container->addChild(strip, kBackgroundZ);
        const float width = strip->getBoundingBox().size.width;
        // A strip without width would not move x on, and the loop would not end.
        if (width <= 0.f) break;
        x += width;
    }
    // One more past the end, and one left of the start, for the bounce.
    if (qe::Sprite* last = qe::Sprite::createWithSpriteFrameName(kBackgroundFrame)) {
        last->setAnchorPoint(qe::Vec2::ZERO);
        last->setPosition(x, 0.f);
        _container->addChild(last, kBackgroundZ);
    }
    if (qe::Sprite* before = qe::Sprite::createWithSpriteFrameName(kBackgroundFrame)) {
        before->setAnchorPoint(qe::Vec2(1.f, 0.f));
        before->setPosition(0.f, 0.f);
        _container->addChild(before, kBackgroundZ);
    }
    _container->setContentSize(qe::Size(end + UiMetrics::px(kMapEndMarginPx), win.height));
}

// The level number comes from the badge's picture, and a sender without one is ignored. LevelData
// has to be filled and reset before LevelScene::open, which opens the level it names.
void MapScene::onStageTouched(qe::Ref* sender) {
    auto* item = dynamic_cast<qe::MenuItemSprite*>(sender);
    auto* picture = item ? dynamic_cast<StageNode*>(item->getNormalImage()) : nullptr;
    if (!picture) return;
    const int level = picture->getStageId();
    LevelData* levelData = LevelData::getInstance();
    levelData->world = StageNumbers::worldForLevel(level);
    levelData->stage = StageNumbers::stageForLevel(level);
    levelData->reset(levelData->world, levelData->stage);
    GameEventLogs::getInstance()->beginLevel(level);
    // Stops a second touch from starting another level during the half-second fade.
    MenuHelper::setMenuEnabledForRef(sender, false);
    SoundManager* sound = SoundManager::getInstance();
    sound->playSound(kButtonSound);
    if (sound->isBackgroundMusicPlaying()) sound->stopBackgroundMusic();
    LevelScene::open(kFadeToGameSeconds);
}

void MapScene::onEnter() {
    Scene::onEnter();
    SoundManager::getInstance()->followMusicSwitch(kMapMusic);
    // Passes itself because show would otherwise take the running scene, which during a fade need
    // not be this map.
    MapTopUI::show(this);
    Native::ApplovinAds::getInstance()->loadRewardedVideoAd();
    const int last = static_cast<int>(UserData::getInstance()->getLastStageUnlocked());
    scrollToStage(last);
    // Keys start on the stage brought into view.
    for (qe::Node* child : _stageMenu->getChildren())
        if (auto* item = dynamic_cast<qe::MenuItem*>(child)) item->setFocusPreferred(item->getTag() == last);
}

void MapScene::layOutForWindow() {
    const qe::Size win = qe::Director::getInstance()->getWinSize();
    _scrollView->setViewSize(win);
    const qe::Vec2 offset = _scrollView->getContentOffset();
    const float minX = _scrollView->minContainerOffset().x;
    const float maxX = _scrollView->maxContainerOffset().x;
    // The lower bound is held at or below the upper one, as std::clamp requires. If the minimum
    // lies above the maximum, the map rests at the maximum.
    _scrollView->setContentOffset(qe::Vec2(std::clamp(offset.x, std::min(minX, maxX), maxX), offset.y));
}

void MapScene::scrollToStage(int stage) {
    qe::Node* item = _stageMenu ? _stageMenu->getChildByTag(stage) : nullptr;
    if (!item) return;
    // The badge's own place: stages on a world picture left their zig-zag place.
    const float viewWidth = _scrollView->getViewSize().width;
    // In a view 1000 wide a badge at 2000 gives -1500, which brings it to 500, the middle. Near
    // the map's ends the clamp below decides.
    const float x = viewWidth * 0.5f - item->getPositionX();
    const float minX = _scrollView->minContainerOffset().x;
    const float maxX = _scrollView->maxContainerOffset().x;
    _scrollView->setContentOffset(qe::Vec2(std::clamp(x, std::min(minX, maxX), maxX), 0.f));
}

void MapScene::onExit() {
    Scene::onExit();
    // Drops the first sheet's texture; the second sheet's is not touched here.
    qe::TextureCache::getInstance()->removeTextureForKey(kBigSheetTexture);
}
