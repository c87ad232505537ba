/*
 * Builds a platform level from its tiled map, runs it in steps and ends it by death or completion.
 * init() creates the hero first, because items, goal and check points are given a pointer to him,
 * and the loop starts only once the opening banner has left. Each frame, update() cuts the elapsed
 * time into steps; gameUpdate() first acts on outcomes flagged earlier, then culls, moves the
 * objects and lets the hero meet them. Death and completion both stop the loop, and revive()
 * starts it again. Counts, level time and stage live in the shared LevelData, while the running
 * clock is kept in the HUD.
 */
#include "level/GameLayer.h"

#include "actors/Bullet.h"
#include "actors/DecorationSprite.h"
#include "actors/EndPointSprite.h"
#include "actors/Enemy.h"
#include "actors/MovingItemSprite.h"
#include "actors/Platform.h"
#include "actors/Player.h"
#include "actors/SavePointSprite.h"
#include "actors/SpiderWeb.h"
#include "actors/SpringSprite.h"
#include "actors/StaticEnemy.h"
#include "actors/StaticItemSprite.h"
#include "actors/TreasureCoinSprite.h"
#include "actors/TutorialPointSprite.h"
#include "app/GameConstants.h"
#include "app/StageNumbers.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionMove.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "level/LevelData.h"
#include "level/ParalaxBackgroundNode.h"
#include "level/PauseStatusEvent.h"
#include "level/PlayerCameraRef.h"
#include "level/RemoveSubjectComp.h"
#include "level/VisibleSubjectComp.h"
#include "map/MyTiledMapObject.h"
#include "map/OtherPropInfo.h"
#include "map/Tile.h"
#include "map/TiledLayer.h"
#include "map/TiledMap.h"
#include "platform/GameEventLogs.h"
#include "platform/Native.h"
#include "toolkit/ModalPopUp.h"
#include "ui/BeginLevelBanner.h"
#include "ui/GameOverNode.h"
#include "ui/HUDNode.h"
#include "ui/LevelCompleteBanner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Design points, divided by the content scale factor where used.
constexpr float kGravityY = -80.f;
constexpr float kHeroWidth = 80.f;
constexpr float kHeroHeight = 140.f;
constexpr float kHeroInsetLeft = 17.f;
constexpr float kHeroInsetRight = 17.f;
constexpr float kHeroInsetTop = 40.f;
constexpr float kHeroInsetBottom = 16.f;
constexpr float kDecorationDrop = 1.f;
constexpr float kWallEnemyShift = 2.f;
constexpr float kWallPictureShift = 1.85f;
constexpr float kReviveAboveCheckPoint = 15.f;
constexpr float kDeathJumpHeight = 250.f;

constexpr float kDeathJumpSeconds = 2.f;
// Share of the view height by which the death jump ends below the place where the hero died.
constexpr float kDeathDropShareOfView = 0.8f;
constexpr float kBannerDelaySeconds = 0.1f;
constexpr float kHeroFadeInSeconds = 0.2f;
constexpr float kBannerCheckSeconds = 1.f;

// The platform area: one view width to the left of the view and five view
// widths high around it.
constexpr float kPlatformAreaWidths = 2.f;
constexpr float kPlatformAreaHeightInWidths = 5.f;

// Projectile pool: half as many again as the level's ammunition.
constexpr float kBulletPoolShare = 1.5f;
// One above the hero, so projectiles are drawn in front of him.
constexpr int kBulletZ = GameLayer::Z_HERO + 1;

// Used twice per treasure: added to the level's coin total and as the number of coin sprites made
// for it.
constexpr int kTreasureCoins = 15;
// Both ends belong to the range, so ids 136 to 140 become platforms.
constexpr int kFirstPlatformId = 136;
constexpr int kLastPlatformId = 140;
constexpr int kSpiderId = 133;
constexpr int kWallEnemyId = 129;
constexpr int kFirstSpikeId = TileId::FIRST_SPIKE;

// The loop is scheduled, stopped and queried under this one key, so all three uses have to share
// it.
const char* const kLevelLoopKey = "GameLayer::update";
const char* const kBannerCheckKey = "GameLayer::checkBannerShow";
const char* const kDeathFrame = "images/player/die.png";
const char* const kWallFrame = "images/enemies/enemy5_wall.png";

// Outlives any single layer; while it is not empty it decides the map for every level that is
// built.
std::string gMapFileOverride;

// With a content scale factor of 2, 80 design points become 40 units of the scene.
float scaled(float designPoints) { return designPoints / qe::Director::getInstance()->getContentScaleFactor(); }

// "world%d/bg_1.png" with world 3 gives "world3/bg_1.png"; a result longer than 63 characters is
// cut off.
std::string worldFrame(const char* pattern, int world) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, world);
    return name;
}

// The map's "level_time": an integer property, or a whole number written as text.
bool mapLevelTime(TiledMap* map, int& seconds) {
    qe::Value value = map->getProperty(MAP_PROPERTY_LEVEL_TIME);
    if (value.getType() == qe::Value::Type::INTEGER) {
        seconds = value.asInt();
        return true;
    }
    // Any other type gives false and leaves `seconds` as the caller set it.
    if (value.getType() != qe::Value::Type::STRING) return false;
    const std::string text = value.asString();
    char* end = nullptr;
    // The whole text has to be used up: "120" passes, while "120s" stops at the "s" and is
    // refused. Empty text also leaves `end` on the terminator, hence its own test.
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') return false;
    seconds = static_cast<int>(parsed);
    return true;
}

} // namespace

// --- Map file --------------------------------------------------------------------

void GameLayer::setMapFileOverride(const std::string& file) { gMapFileOverride = file; }

const std::string& GameLayer::getMapFileOverride() { return gMapFileOverride; }

// The override wins over the world and stage held in LevelData.
std::string GameLayer::mapFileForCurrentLevel() {
    if (!gMapFileOverride.empty()) return gMapFileOverride;
    LevelData* level = LevelData::getInstance();
    return TiledMap::fileNameForStage(level->world, level->stage);
}

// --- Life cycle ------------------------------------------------------------------

GameLayer* GameLayer::create() {
    auto* layer = new GameLayer();
    return qe::createWith(layer, layer->init());
}

// Gravity points down the y axis. The view size read here is refreshed by layOutForWindow() when
// the window changes.
GameLayer::GameLayer()
    : viewSize(qe::Director::getInstance()->getWinSize()), gravity(0.f, scaled(kGravityY)) {}

GameLayer::~GameLayer() {
    // The camera came from new in createHero() and is not a child node, so it is given up here and
    // does not go with the children.
    qe::releaseAndNull(camera);
    movingItems.clear();
    enemies.clear();
    enemiesInView.clear();
    staticEnemies.clear();
    staticEnemiesInView.clear();
    platforms.clear();
    platformsInView.clear();
    springs.clear();
}

bool GameLayer::init() {
    if (!Layer::init()) return false;
    LevelData* level = LevelData::getInstance();
    tiledMap = TiledMap::create(mapFileForCurrentLevel());
    // Without a map the layer still initialises, but has no hero, camera or HUD; that is why later
    // code tests these pointers.
    if (tiledMap) {
        addChild(tiledMap, Z_MAP);
        int seconds = 0;
        // The map's time only fills in a level time of 0; a map value of 300 then sets both the
        // full and the remaining time to 300. A level time set earlier stands.
        if (level->levelTime == 0 && mapLevelTime(tiledMap, seconds)) {
            level->levelTime = seconds;
            level->timeRemaining = seconds;
        }
        // Has to come before the items and enemies: treasure coins, goal, check points and
        // tutorial signs are created with `player`.
        createHero();
        createGameBackgrounds();
        createGameItems();
        createEnemies();
        createPlatforms();
        hud = HUDNode::create(this);
        if (hud) {
            // The HUD listens to the layer's position in the same way as the background strips do.
            registerObserver(hud);
            addChild(hud, Z_HUD);
            if (player) player->hud = hud;
        }
        // By now createGameItems() and createEnemies() have handed the masks everything that lies
        // under them.
        for (TiledLayer* mask : tiledMap->getMaskLayers()) mask->setVisible(true);
    }
    // Has to follow the HUD's creation, since initBullets() takes a missing HUD as a pool size of
    // 0.
    initBullets();
    qe::Director::onResized(this, [this] { layOutForWindow(); });
    // Checked at once and then at the one-second interval, until completeLevel() unschedules it.
    checkBannerShow(0.f);
    schedule([this](float dt) { checkBannerShow(dt); }, kBannerCheckSeconds, kBannerCheckKey);
    return true;
}

void GameLayer::createHero() {
    const qe::Vec2 start = tiledMap->getPlayerStart();
    player = Player::create(start.x, start.y, scaled(kHeroWidth), scaled(kHeroHeight), scaled(kHeroInsetLeft),
                            scaled(kHeroInsetRight), scaled(kHeroInsetTop), scaled(kHeroInsetBottom),
                            qe::Size(tiledMap->getTileWidth(), tiledMap->getTileHeight()), tiledMap->getRows(),
                            tiledMap->getCols());
    if (!player) return;
    const qe::Rect box = tiledMap->getBoundingBox();
    // The map's box gives the hero his right and top limits, and the same box goes to the camera.
    player->levelRight = box.getMaxX();
    player->levelTop = box.getMaxY();
    addChild(player, Z_HERO);
    camera = new PlayerCameraRef(player, this, box);
}

// Scrolling is done by moving the whole layer, so this is the one place where the strips and the
// HUD can learn of it. Moves made while the layer is not running are not announced.
void GameLayer::setPosition(const qe::Vec2& position) {
    Layer::setPosition(position);
    if (isRunning()) notifyObserver(nullptr);
}

void GameLayer::notifyObserver(PositionObserver* observer) const { notifyPosition(observer, this, getPosition()); }

bool GameLayer::addComponent(qe::Component* component) {
    bool added = Layer::addComponent(component);
    // The engine ticks a node's components from its own per-frame update;
    // the level loop ticks them itself, so that update is not wanted.
    unscheduleUpdate();
    return added;
}

void GameLayer::onEnter() {
    Layer::onEnter();
    // A node can enter the stage more than once; only the first entry may start the opening
    // banner.
    if (playState != PlayState::BUILDING) return;
    playState = PlayState::WAITING;
    // The loop is not scheduled here: until the banner has left, the level is built but stands
    // still.
    runAction(qe::Sequence::create(qe::DelayTime::create(kBannerDelaySeconds), qe::CallFunc::create([this] {
                                       BeginLevelBanner* banner = showPopup<BeginLevelBanner>();
                                       if (banner)
                                           banner->setOnExitCallback([this] { onBeginBannerLeft(); });
                                       else
                                           onBeginBannerLeft();  // without its pictures the level still starts
                                   }),
                                   nullptr));
}

void GameLayer::onExit() { Layer::onExit(); }

void GameLayer::onBeginBannerLeft() {
    // The banner also leaves when the whole scene goes away.
    if (!isRunning() || playState != PlayState::WAITING) return;
    // The pause listener is in place before the loop is scheduled, so a pause status sent from
    // then on is seen by update().
    registerEvents();
    beginScheduleGameUpdate();
    if (player) player->runAction(qe::FadeIn::create(kHeroFadeInSeconds));
}

// --- Building --------------------------------------------------------------------

void GameLayer::createGameBackgrounds() {
    LevelData* level = LevelData::getInstance();
    // The sheet is loaded before anything below is created from picture names.
    qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(level->decorationSheet);
    backgroundContainer = qe::Node::create();
    addChild(backgroundContainer, Z_BACKGROUND);
    const qe::Rect box = tiledMap->getBoundingBox();
    backgroundStrip1 = ParalaxBackgroundNode::create(worldFrame("world%d/bg_1.png", level->world), 0.9f, 0.8f, box);
    backgroundStrip2 = ParalaxBackgroundNode::create(worldFrame("world%d/bg_2.png", level->world), 0.98f, 0.85f, box);
    for (ParalaxBackgroundNode* strip : {backgroundStrip1, backgroundStrip2}) {
        // A strip whose creation failed is neither registered nor added; layOutForWindow() tests
        // for the same null.
        if (!strip) continue;
        registerObserver(strip);
        backgroundContainer->addChild(strip, Z_BACKGROUND);
    }
    for (const OtherPropInfo& marker : tiledMap->getProps()) {
        if (marker.kind != OtherPropInfo::KIND_DECORATION || marker.image.empty()) continue;
        DecorationSprite* decoration = DecorationSprite::create(marker.image);
        if (!decoration) continue;
        // Anchored at the bottom left, so the marker gives the picture's corner and not its
        // middle.
        decoration->setAnchorPoint(qe::Vec2(0.f, 0.f));
        decoration->setPosition(marker.position.x, marker.position.y - scaled(kDecorationDrop));
        backgroundContainer->addChild(decoration, Z_BACKGROUND);
    }
}

// The first mask in the map's order that covers the cell wins. Null means the cell lies under no
// mask, and callers use it as exactly that test.
TiledLayer* GameLayer::maskAt(const qe::Vec2& cell) const {
    for (TiledLayer* mask : tiledMap->getMaskLayers())
        if (mask->overlapWithTileCoord(cell)) return mask;
    return nullptr;
}

// Walks the cells of the item layer and gives each item tile a sprite that is tied to the tile by
// components. A ground tile in the same cell counts as a block hiding the item. Masks are served
// in a last pass over the tiles collected on the way.
void GameLayer::createGameItems() {
    TiledLayer* itemLayer = tiledMap->getItemsLayer();
    if (!itemLayer) return;
    TiledLayer* ground = tiledMap->getGroundLayer();
    LevelData* level = LevelData::getInstance();
    const int width = static_cast<int>(itemLayer->getLayerSize().width);
    const int height = static_cast<int>(itemLayer->getLayerSize().height);
    std::vector<std::pair<qe::Node*, qe::Vec2>> tileSprites;
    // The last column and the last row are not scanned.
    for (int x = 0; x < width - 1; ++x) {
        for (int y = 0; y < height - 1; ++y) {
            const qe::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
            int type = Tile::itemGIDtoItemType(static_cast<int>(itemLayer->getTileGIDAt(cell)));
            if (type == ITEM_NONE) continue;
            qe::Sprite* blockTile = ground ? ground->getTileAt(cell) : nullptr;
            qe::Sprite* itemTile = itemLayer->getTileAt(cell);
            if (blockTile) tileSprites.emplace_back(blockTile, cell);
            if (itemTile) tileSprites.emplace_back(itemTile, cell);
            if (!itemTile) continue;
            const qe::Rect tileBox = itemTile->getBoundingBox();
            StaticItemSprite* item = StaticItemSprite::create(type, x, y, qe::Vec2(tileBox.getMidX(), tileBox.getMidY()));
            if (!item) continue;
            // The tile carries the item: taking the tile removes it, and the
            // tile's visibility passes to it. Both act only through the
            // layer's removal and mask hooks.
            RemoveSubjectComp* removeLink = RemoveSubjectComp::create();
            removeLink->addLinkedNode(item);
            itemTile->addComponent(removeLink);
            removeLink->setEnabled(false);
            VisibleSubjectComp* showLink = VisibleSubjectComp::create();
            showLink->addShowWithOwner(item);
            itemTile->addComponent(showLink);
            showLink->setEnabled(false);
            // Adding a component switches on the node's per-frame update, as addComponent() of
            // this layer notes; the links do not need it.
            itemTile->unscheduleUpdate();
            addChild(item, Z_ITEM);
            if (blockTile) {
                // Hidden in a block: shown when the block goes.
                item->setVisible(false);
                itemTile->setVisible(false);
                // A component already on the block is reused, so the block carries one link that
                // governs both the item and its tile.
                auto* link = dynamic_cast<VisibleSubjectComp*>(blockTile->getComponent(VisibleSubjectComp::COMPONENT_NAME));
                if (!link) {
                    link = VisibleSubjectComp::create();
                    blockTile->addComponent(link);
                }
                link->addShowAgainstOwner(itemTile);
                link->addShowAgainstOwner(item);
                link->setEnabled(false);
                blockTile->unscheduleUpdate();
            }
            // Hidden items count as well. A map with 20 coins and 2 treasures adds 20 + 2 * 15 =
            // 50 to the total.
            if (type == ITEM_COIN) level->totalCoins += 1;
            if (type == ITEM_TREASURE) {
                level->totalCoins += kTreasureCoins;
                for (int i = 0; i < kTreasureCoins; ++i) {
                    TreasureCoinSprite* coin = TreasureCoinSprite::create(player);
                    if (!coin) continue;
                    // The coins wait unseen on the treasure's spot and are listed in the item,
                    // which is how it can reach them later.
                    coin->setVisible(false);
                    coin->setPosition(item->getPosition());
                    addChild(coin, Z_TREASURE_COIN);
                    item->treasureCoins.push_back(coin);
                }
            }
            // Only open items enter `staticItems` and so get the view-area calls of the culling.
            // Those in blocks are left out, and those under a mask are marked always active in its
            // place.
            if (blockTile) continue;
            if (maskAt(cell))
                item->alwaysActive = true;
            else
                staticItems.pushBack(item);
        }
    }
    // Tiles are matched to masks by cell, so no position has to be converted here; a tile under no
    // mask is left as it is.
    for (const auto& entry : tileSprites)
        if (TiledLayer* mask = maskAt(entry.second)) mask->addToMask(entry.first);
}

// Creates the enemy and, for some ids, a companion node such as a web, wall or spike picture. Each
// node made is appended to `maskable`, which createEnemies() passes to the masks once all markers
// are done.
void GameLayer::createStaticEnemy(int id, const qe::Vec2& position, bool isSpike, const std::string& image,
                                  std::vector<qe::Node*>& maskable) {
    StaticEnemy* enemy = StaticEnemy::create(id, position.x, position.y, 0.f, 0.f, 0.f, 0.f);
    if (!enemy) return;
    // The flag lets the culling accept an enemy whose box lies outside the view.
    if (maskAt(tiledMap->coordForPosition(position))) enemy->alwaysActive = true;
    maskable.push_back(enemy);
    if (id == kSpiderId) {
        constexpr float kWebBelowSpiderTop = 10.f;  // design points
        if (SpiderWeb* web = SpiderWeb::create(enemy)) {
            const qe::Rect box = enemy->getBoundingBox();
            // Anchored at its top middle, the web hangs down from a point just below the spider's
            // top, and its z order puts it behind the actors.
            web->setAnchorPoint(qe::Vec2::ANCHOR_MIDDLE_TOP);
            web->setPosition(box.getMidX(), box.getMaxY() - scaled(kWebBelowSpiderTop));
            addChild(web, Z_ACTOR - 1);
            enemy->attachWeb(web);
            maskable.push_back(web);
        }
    } else if (id == kWallEnemyId) {
        // The shift goes into the enemy's own position and is synced before its box is read, so
        // the wall picture below is placed from the shifted enemy.
        enemy->position.x += scaled(kWallEnemyShift);
        enemy->syncPosition();
        if (qe::Sprite* wall = qe::Sprite::createWithSpriteFrameName(kWallFrame)) {
            const qe::Rect box = enemy->getBoundingBox();
            wall->setAnchorPoint(qe::Vec2(0.5f, 0.f));
            wall->setPosition(box.getMidX() + scaled(kWallPictureShift), box.getMinY());
            addChild(wall, Z_ENEMY_WALL);
            maskable.push_back(wall);
        }
    } else if (id != kFirstSpikeId && isSpike && !image.empty()) {
        if (qe::Sprite* spike = qe::Sprite::createWithSpriteFrameName(image)) {
            // Sprites are placed by their middle, so half the size is added: a 64 by 32 picture
            // for a marker at (100, 200) goes to (132, 216).
            const qe::Size size = spike->getContentSize();
            // Its bottom-left on the marker.
            spike->setPosition(position.x + size.width * 0.5f, position.y + size.height * 0.5f);
            addChild(spike, Z_ACTOR);
            maskable.push_back(spike);
        }
    }
    enemy->mapRows = tiledMap->getRows();
    enemy->mapCols = tiledMap->getCols();
    enemy->tileSize = qe::Size(tiledMap->getTileWidth(), tiledMap->getTileHeight());
    enemy->syncPosition();
    addChild(enemy, Z_STATIC_ENEMY);
    staticEnemies.pushBack(enemy);
}

// Sorts the actor markers by tile id. The specific ids are tested first, then the static enemies,
// and whatever is left is offered to Enemy::create(); a marker for which nothing is created is
// passed over.
void GameLayer::createEnemies() {
    std::vector<qe::Node*> maskable;
    const qe::Size tileSize(tiledMap->getTileWidth(), tiledMap->getTileHeight());
    for (const OtherPropInfo& marker : tiledMap->getProps()) {
        if (marker.kind != OtherPropInfo::KIND_ACTOR) continue;
        const int id = marker.tileId;
        const qe::Vec2& at = marker.position;
        if (id >= kFirstPlatformId && id <= kLastPlatformId) {
            if (Platform* platform = Platform::create(id, static_cast<int>(at.x), static_cast<int>(at.y))) {
                addChild(platform, Z_PLATFORM);
                platforms.pushBack(platform);
                maskable.push_back(platform);
            }
        } else if (id == TileId::SPRING) {
            if (SpringSprite* spring = SpringSprite::create(at)) {
                addChild(spring, Z_ACTOR);
                maskable.push_back(spring);
                // Springs are kept in a list of their own and are updated every step without any
                // culling.
                springs.push_back(spring);
            }
        } else if (id == TileId::GOAL) {
            if (EndPointSprite* goal = EndPointSprite::create(player, this, at)) {
                if (qe::Sprite* flag = goal->createFlagSprite()) addChild(flag, Z_ACTOR);
                addChild(goal, Z_ACTOR);
                maskable.push_back(goal);
            }
        } else if (id == TileId::CHECK_POINT) {
            if (SavePointSprite* checkPoint = SavePointSprite::create(player, at)) {
                addChild(checkPoint, Z_ACTOR);
                maskable.push_back(checkPoint);
            }
        } else if (id == TileId::TUTORIAL_POINT) {
            if (TutorialPointSprite* sign = TutorialPointSprite::create(player, at)) {
                addChild(sign, Z_PLATFORM);
                maskable.push_back(sign);
            }
        } else if (StaticEnemy::isStaticEnemy(id)) {
            createStaticEnemy(id, at, marker.isSpike, marker.image, maskable);
        } else if (Enemy* enemy = Enemy::create(id, at.x, at.y, tileSize, tiledMap->getRows(), tiledMap->getCols())) {
            maskable.push_back(enemy);
            addChild(enemy, Z_ACTOR);
            enemies.pushBack(enemy);
        }
    }
    // Done once at the end, when each node has been placed, because the masks are looked up by
    // position.
    addToMasks(maskable);
}

void GameLayer::addToMasks(const std::vector<qe::Node*>& nodes) {
    // A node's position depends on its anchor and may fall in a cell beside the mask, so the
    // middle of its box gets a second try. If both miss, the node stays unmasked.
    for (qe::Node* node : nodes) {
        TiledLayer* mask = maskAt(tiledMap->coordForPosition(node->getPosition()));
        if (!mask) {
            const qe::Rect box = node->getBoundingBox();
            mask = maskAt(tiledMap->coordForPosition(qe::Vec2(box.getMidX(), box.getMidY())));
        }
        if (mask) mask->addToMask(node);
    }
}

// Makes the platforms that are drawn in the map as polylines; those placed as tiles come from
// createEnemies(). Both kinds end up in `platforms` and are updated alike.
void GameLayer::createPlatforms() {
    std::vector<MyTiledMapObject*> objects;
    tiledMap->getObjectGroup(MAP_OBJECT_GROUP_OBJECTS, objects);
    for (MyTiledMapObject* object : objects) {
        if (object->getShape() != MyTiledMapObject::POLYLINE) continue;
        const qe::Vec2& at = object->getPosition();
        // The coordinates are cut to whole numbers, so 103.7 becomes 103.
        Platform* platform = Platform::create(TileId::PATH_PLATFORM, static_cast<int>(at.x), static_cast<int>(at.y));
        if (!platform) continue;
        platform->setPoints(object->getPoints());
        addChild(platform, Z_PLATFORM);
        platforms.pushBack(platform);
    }
}

void GameLayer::initBullets() {
    // Sized from the level's ammunition so that firing normally allocates nothing.
    const int poolSize = hud ? static_cast<int>(UserData::getInstance()->playerBulletForCurrentLevel() * kBulletPoolShare) : 0;
    // The product is cut to a whole number: 10 rounds give a pool of 15, and 5 rounds give 7
    // instead of 7.5.
    bullets.reserve(static_cast<size_t>(poolSize));
    for (int i = 0; i < poolSize; ++i) {
        Bullet* bullet = addBullet();
        // One failure ends the filling; a smaller pool still works, since firing adds projectiles
        // when none is free.
        if (!bullet) break;
        bullet->unuse();
    }
}

// Creates one projectile and puts it in both the scene and the pool. Used to fill the pool and
// again by onButtonFireTouched() when the pool runs out, so the pool can grow but is not shrunk
// here.
Bullet* GameLayer::addBullet() {
    if (!tiledMap) return nullptr;
    // The map's tile height and width are handed over in this order.
    Bullet* bullet = Bullet::create(static_cast<float>(tiledMap->getCols()), static_cast<float>(tiledMap->getRows()),
                                    tiledMap->getTileHeight(), tiledMap->getTileWidth());
    if (!bullet) return nullptr;
    addChild(bullet, kBulletZ);
    bullets.push_back(bullet);
    return bullet;
}

// --- Pop-ups ---------------------------------------------------------------------

template <typename T>
T* GameLayer::showPopup() {
    T* popup = T::create();
    if (!popup) return nullptr;
    // The pop-up is a child of the scrolled layer, so the layer's offset is taken out again. With
    // a view of 1000 by 600 and the layer at (-500, 0), it goes to (1000, 300), the middle of the
    // screen.
    popup->setPosition(viewSize.width * 0.5f - getPositionX(), viewSize.height * 0.5f - getPositionY());
    // The z order is also the mark by which layOutForWindow() finds pop-ups, so nothing else
    // should be added at it.
    addChild(popup, Z_POPUP);
    return popup;
}

// --- The frame and the step --------------------------------------------------------

void GameLayer::beginScheduleGameUpdate() {
    // Stays true from the first start on, through death and revival; layOutForWindow() reads it to
    // know that culling makes sense.
    playStarted = true;
    playState = PlayState::PLAYING;
    schedule([this](float dt) { update(dt); }, kLevelLoopKey);
}

void GameLayer::stopScheduleGameUpdate() {
    // update() compares this counter before and after a step to notice that the step ended the
    // loop. A flag such as "is scheduled" would miss a stop followed by a restart.
    ++loopStops;
    unschedule(kLevelLoopKey);
}

bool GameLayer::isGameUpdateScheduled() const { return isScheduled(kLevelLoopKey); }

// Splits the frame into steps of kStepSeconds and carries the rest over. A frame of 2.5 steps runs
// two and keeps half a step; a following frame of 0.8 makes 1.3, so one step runs and 0.3 is kept.
void GameLayer::update(float dt) {
    // A paused frame's time is dropped and not saved up, so play resumes without a jump.
    if (paused) return;
    float t = stepRemainder + dt;
    stepRemainder = 0.f;
    // A total below one step is played at once at its own length and leaves no remainder, so a
    // step can be shorter than kStepSeconds but not longer.
    if (t < kStepSeconds) {
        gameUpdate(t);
        t = 0.f;
    } else {
        // A step that ends the level loop (death, goal) ends the frame's steps
        // too: a second death sequence or completion must not follow it.
        const int stopsBefore = loopStops;
        while (t >= kStepSeconds && loopStops == stopsBefore) {
            gameUpdate(kStepSeconds);
            t -= kStepSeconds;
        }
        // Time left over when the loop was stopped is thrown away, so that a revived hero does not
        // start with it.
        if (loopStops != stopsBefore || t < 0.f) t = 0.f;
    }
    stepRemainder += t;
    // Once per frame and after the steps, so the camera follows the hero's latest place.
    if (camera) camera->update(dt);
}

bool GameLayer::isHudCovered() const {
    // In the other states a banner or an end pop-up is due or showing.
    if (playState != PlayState::PLAYING && playState != PlayState::DYING) return true;
    if (hud && hud->pauseOpen) return true;
    // Pop-ups may also sit in the scene beside this layer, where the play state says nothing about
    // them.
    const qe::Node* scene = getParent();
    if (!scene) return false;
    for (const qe::Node* child : scene->getChildren())
        if (child != this && child->isRunning() && dynamic_cast<const ModalPopUp*>(child)) return true;
    return false;
}

// The view in the layer's own coordinates, which run against its offset: a layer at (-300, -50)
// shows the area starting at (300, 50).
qe::Rect GameLayer::getViewArea() const { return qe::Rect(-getPositionX(), -getPositionY(), viewSize.width, viewSize.height); }

// One step of the level. The order matters: outcomes, components, culling, the objects, the hero,
// the clock.
void GameLayer::gameUpdate(float dt) {
    if (!player) return;
    // These flags were raised earlier and are acted on here, before anything moves. Death is
    // tested first, so it wins over a goal reached in the same step.
    if (timeUp || player->dead) {
        runDeathSequence();
        return;
    }
    if (levelCompleted) {
        completeLevel();
        return;
    }
    // With no lives left the level stands still, though the loop stays scheduled.
    if (player->lives == 0) return;
    updateComponents(dt);
    // Before the updates, so that the lists the hero receives belong to this step.
    cullToViewArea();
    updatePlatforms(dt);
    updateBullets(dt);
    updateSprings(dt);
    updateEnemies(dt);
    updateStaticEnemies(dt);
    updateMovingItemSprites(dt);
    // The hero comes after the things he can touch, so he meets them where this step has put them.
    updatePlayer(dt);
    if (hud) hud->update(dt);
    // Last, so a clock that runs out here takes effect at the top of the next step.
    countDownLevelTime(dt);
}

void GameLayer::cullToViewArea() {
    const qe::Rect view = getViewArea();
    retrieveObjectsInViewArea(view, enemies, enemiesInView, false);
    retrieveObjectsInViewArea(view, staticEnemies, staticEnemiesInView, false);
    retrieveObjectsInViewArea(view, staticItems, staticItemsInView, false);
    // For a view 1000 wide at (3000, 200), the area runs from x 2000 to 4000 and from y -2300 to
    // 2700. It is centred on the view's lower edge, not on its middle.
    qe::Rect platformArea;
    platformArea.size.width = kPlatformAreaWidths * view.size.width;
    platformArea.size.height = kPlatformAreaHeightInWidths * view.size.width;
    platformArea.origin.x = view.origin.x - view.size.width;
    platformArea.origin.y = view.origin.y - platformArea.size.height / 2.f;
    retrieveObjectsInViewArea(platformArea, platforms, platformsInView, false);
}

void GameLayer::layOutForWindow() {
    // Needed to measure how far the camera shifts the layer below. If the layer goes from -500 to
    // -460, pop-ups move by -40 and so stay where they were on the screen.
    const qe::Vec2 before = getPosition();
    viewSize = qe::Director::getInstance()->getWinSize();
    // The anchors and limits first: the strips then hear the layer's final place.
    if (camera) camera->setViewSize(viewSize);
    for (ParalaxBackgroundNode* strip : {backgroundStrip1, backgroundStrip2})
        if (strip) strip->setViewSize(viewSize);
    // The camera may have moved the layer; a pop-up in it keeps its place on the screen.
    const qe::Vec2 moved = getPosition() - before;
    if (moved != qe::Vec2::ZERO)
        for (qe::Node* child : getChildren())
            if (child->getLocalZOrder() == Z_POPUP) child->setPosition(child->getPosition() - moved);
    // A paused level shows at once what the wider view uncovers; the hero's
    // step list is rebuilt by the next step anyway.
    if (playStarted && player) {
        cullToViewArea();
        // This list is meant to be empty between steps, as updatePlayer() leaves it.
        enemiesInView.clear();
    }
}

void GameLayer::countDownLevelTime(float dt) {
    // The HUD holds the clock; without one the level has no time limit.
    if (!hud) return;
    hud->timeLeft -= dt;
    if (hud->timeLeft <= 0.f) {
        hud->timeLeft = 0.f;
        timeUp = true;
    }
    // LevelData gets whole seconds, cut and not rounded: 59.9 is stored as 59.
    LevelData::getInstance()->timeRemaining = static_cast<int>(hud->timeLeft);
}

// Called from gameUpdate() and not by the engine, so components tick by steps and stand still when
// the loop does.
void GameLayer::updateComponents(const float& dt) {
    if (!_components.empty()) Layer::updateComponents(dt);
}

// Fills `inView` starting near the hero and working outwards by turns to the right and left. With
// objects at x 10, 50, 90 and 130 and the hero at 80, the order of testing is 90, 130, 50, 10.
template <typename T>
void GameLayer::retrieveObjectsInViewArea(const qe::Rect& area, qe::Vector<T*>& all, qe::Vector<T*>& inView, bool) {
    inView.clear();
    // This reorders the caller's own list, so an index into it is not valid beyond a step. Objects
    // with equal x keep their order.
    std::stable_sort(all.begin(), all.end(), [](T* a, T* b) { return a->getPositionX() < b->getPositionX(); });
    const int size = static_cast<int>(all.size());
    const float heroX = player ? player->position.x : 0.f;
    // Index of the first object not left of the hero. It equals `size` when he has passed them
    // all, and then only the leftward walk finds anything.
    int k = static_cast<int>(std::lower_bound(all.begin(), all.end(), heroX,
                                              [](T* o, float x) { return o->getPositionX() < x; }) -
                             all.begin());
    // The enter or exit call is made on every culling, not just when an object crosses the edge,
    // so both have to bear being repeated.
    auto test = [&](T* object, bool allowAlwaysActive) {
        if ((allowAlwaysActive && object->alwaysActive) || object->getBoundingBox().intersectsRect(area)) {
            object->onEnterGameViewArea();
            inView.pushBack(object);
        } else {
            object->onExitGameViewArea();
        }
    };
    // This one object is judged by its box alone; `alwaysActive` counts for the others.
    if (k < size) test(all.at(static_cast<size_t>(k)), false);
    for (int i = 1; k + i < size || k - i >= 0; ++i) {
        if (k + i < size) test(all.at(static_cast<size_t>(k + i)), true);
        if (k - i >= 0) test(all.at(static_cast<size_t>(k - i)), true);
    }
}

void GameLayer::updatePlatforms(float dt) {
    // The index stays put after an erase, because the next platform has moved into its place. The
    // loops over enemies and moving items work the same way.
    for (size_t i = 0; i < platforms.size();) {
        Platform* platform = platforms.at(i);
        if (platform->removed) {
            platform->removeFromParentAndCleanup(true);
            platforms.erase(i);
            continue;
        }
        platform->update(dt);
        ++i;
    }
}

void GameLayer::updateBullets(float dt) {
    // Projectiles see all enemies, not only those in view.
    TiledLayer* ground = tiledMap->getGroundLayer();
    // The pool also holds idle projectiles, which are passed over.
    for (Bullet* bullet : bullets)
        if (bullet->inFlight) bullet->update(dt, ground, tiledMap->getMaskLayers(), enemies, staticEnemies);
}

void GameLayer::updateSprings(float dt) {
    for (SpringSprite* spring : springs) spring->update(dt, player);
}

void GameLayer::updateEnemies(float dt) {
    TiledLayer* ground = tiledMap->getGroundLayer();
    for (size_t i = 0; i < enemies.size();) {
        Enemy* enemy = enemies.at(i);
        if (enemy->dead) {
            // Set before the animation starts. The list drops the enemy here, but unlike platforms
            // and moving items it is not taken out of the scene at this point; that is left to
            // doDeadAnimation().
            enemy->removed = true;
            enemy->doDeadAnimation();
            enemies.erase(i);
            continue;
        }
        // Every living enemy is updated, in view or not; the culled list only serves the hero.
        enemy->update(dt, ground, tiledMap->getMaskLayers(), gravity, player);
        ++i;
    }
}

void GameLayer::updateStaticEnemies(float dt) {
    TiledLayer* ground = tiledMap->getGroundLayer();
    for (size_t i = 0; i < staticEnemies.size();) {
        StaticEnemy* enemy = staticEnemies.at(i);
        if (enemy->dead) {
            enemy->removed = true;
            enemy->doDeadAnimation();
            staticEnemies.erase(i);
            continue;
        }
        enemy->update(dt, ground);
        ++i;
    }
}

void GameLayer::updateMovingItemSprites(float dt) {
    TiledLayer* ground = tiledMap->getGroundLayer();
    for (size_t i = 0; i < movingItems.size();) {
        MovingItemSprite* item = movingItems.at(i);
        if (item->dead) {
            item->removed = true;
            item->removeFromParentAndCleanup(true);
            movingItems.erase(i);
            continue;
        }
        item->update(dt, ground, tiledMap->getMaskLayers(), gravity);
        ++i;
    }
}

void GameLayer::updatePlayer(float dt) {
    if (!player) return;
    player->update(dt, tiledMap->getGroundLayer(), tiledMap->getItemsLayer(), tiledMap->getMaskLayers(),
                   enemiesInView, staticEnemiesInView, platformsInView, movingItems, gravity);
    // Valid for the hero's step only and refilled by the next culling. The lists of static enemies
    // and platforms stay filled until then.
    enemiesInView.clear();
}

// --- Outcomes ----------------------------------------------------------------------

void GameLayer::runDeathSequence() {
    playState = PlayState::DYING;
    // With a view 600 high and the hero at y 300, the fall ends at 300 - 480 = -180.
    const qe::Vec2 target(player->getPositionX(), player->getPositionY() - kDeathDropShareOfView * viewSize.height);
    // Running actions are stopped first, so that none of them can disturb the jump or replace the
    // death picture. A fade may be cut short by this, hence the full opacity.
    player->stopAllActions();
    player->setOpacity(255);
    player->runAction(qe::Sequence::create(qe::JumpTo::create(kDeathJumpSeconds, target, scaled(kDeathJumpHeight), 1),
                                           qe::CallFunc::create([this] { onDeathJumpEnded(); }), nullptr));
    player->setSpriteFrame(kDeathFrame);
    // The jump is an action and goes on without the level loop; its end brings up the game-over
    // pop-up.
    stopScheduleGameUpdate();
}

void GameLayer::onDeathJumpEnded() {
    playState = PlayState::GAME_OVER;
    // Continuing from the pop-up leads to revive(); until then the state stays GAME_OVER and no
    // step runs.
    if (GameOverNode* gameOver = showPopup<GameOverNode>()) gameOver->continueCallback = [this] { revive(); };
}

void GameLayer::revive() {
    if (!player) return;
    // Both flags have to be cleared, since either one would make the first step start the death
    // sequence again.
    player->dead = false;
    timeUp = false;
    if (SavePointSprite* checkPoint = player->lastSavePoint) {
        player->position.x = checkPoint->getPositionX();
        player->position.y = checkPoint->getBoundingBox().getMaxY() + scaled(kReviveAboveCheckPoint);
    } else {
        const qe::Vec2 start = tiledMap->getPlayerStart();
        // The hero's position is his middle, while the map gives a corner: a start of (64, 96) and
        // a size of 40 by 80 give (84, 136).
        player->position.x = start.x + player->size.width * 0.5f;
        player->position.y = start.y + player->size.height * 0.5f;
    }
    if (camera) camera->setCatchingUp(false);
    player->invulnerableTime = 0;
    player->springLaunchTime = 0;
    player->setOpacity(255);
    player->setColor(qe::Color3B::WHITE);
    // Has to follow the changes to `position`, which the node does not show by itself.
    player->syncPosition();
    // The coins and projectiles were just restored from the check point and
    // no count event said so. The clock is left alone: it runs on from the
    // time of the fall and writes the level state's time at the next step.
    if (hud) hud->showLevelCounts();
    beginScheduleGameUpdate();
}

void GameLayer::completeLevel() {
    playState = PlayState::COMPLETED;
    const LevelData* level = LevelData::getInstance();
    GameEventLogs::getInstance()->completedLevel(StageNumbers::levelFor(level->world, level->stage));
    // Sent while the level is still in place, before the loop is stopped and the completion banner
    // is created.
    getEventDispatcher()->dispatchCustomEvent(EVENT_LEVEL_COMPLETED);
    stopScheduleGameUpdate();
    // From here on the periodic check no longer hides the ad banner.
    unschedule(kBannerCheckKey);
    showPopup<LevelCompleteBanner>();
}

// --- Buttons -----------------------------------------------------------------------

void GameLayer::onButtonFireTouched() {
    LevelData* level = LevelData::getInstance();
    // Without ammunition the button does nothing.
    if (level->bullets <= 0) return;
    level->decreaseBullet();
    // Free means neither flying nor visible; a projectile that has ended its flight but can still
    // be seen is not reused yet.
    auto free = std::find_if(bullets.begin(), bullets.end(),
                             [](Bullet* bullet) { return !bullet->inFlight && !bullet->isVisible(); });
    Bullet* bullet = free != bullets.end() ? *free : addBullet();
    if (bullet) bullet->reuse(player);
}

// This and the other movement buttons go straight to the hero and are ignored when there is none.
void GameLayer::onButtonJumpTouched() {
    if (player) player->onButtonJumpTouched();
}

void GameLayer::onButtonJumpReleased() {
    if (player) player->onButtonJumpReleased();
}

void GameLayer::onButtonLeftEvent(bool pressed) {
    if (player) player->onButtonLeftEvent(pressed);
}

void GameLayer::onButtonRightEvent(bool pressed) {
    if (player) player->onButtonRightEvent(pressed);
}

// --- Events ------------------------------------------------------------------------

void GameLayer::registerEvents() {
    // Guards against a second listener, which would handle each pause event twice.
    if (eventsRegistered) return;
    eventsRegistered = true;
    auto* listener = qe::EventListenerCustom::create(EVENT_GAME_PAUSE_STATUS,
                                                     [this](qe::EventCustom* event) { onEventCustomFired(event); });
    // The listener is tied to this layer as its node in the scene graph.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void GameLayer::onEventCustomFired(qe::EventCustom* event) {
    (void)readPauseStatus(event, paused);  // another payload leaves the state as it was
}

void GameLayer::checkBannerShow(float) {
    // While the pause menu is open the ad banner is left alone; otherwise each check hides it if
    // it is showing.
    if (hud && hud->pauseOpen) return;
    Native::ApplovinAds::getInstance()->hideBannerIfVisible();
}
