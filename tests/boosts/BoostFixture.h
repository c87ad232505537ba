#pragma once
// The play set-up of tests/play with the levels of tests/fixtures/boosts and
// user data read afresh from the case's empty save folder (upgrade levels
// start at 0), the hero of the level at hand, and a placed item that records
// what the boosts ask of it.

#include "actors/Player.h"
#include "actors/StaticItemSprite.h"
#include "data/UserData.h"
#include "level/GameLayer.h"
#include "level/RemoveSubjectComp.h"
#include "map/TiledLayer.h"
#include "map/TiledMap.h"
#include "tests/play/PlayTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace boosttest {

using playtest::ByName;
using playtest::kStep;
constexpr float kScale = playtest::kContentScale;
inline const std::string kLevels = std::string(QB_TEST_FIXTURES) + "/boosts/";

// A placed item that only records the magnet's and the weight's calls.
class RecordingItem : public StaticItemSprite {
public:
    static RecordingItem* create() {
        auto* item = new RecordingItem();
        return qe::createWith(item, item->qe::Sprite::init());
    }
    void moveToPlayerByMagnet(Player* hero) override { pulledBy.push_back(hero); }
    void changeToMovingItemSprite() override { ++drops; }

    std::vector<Player*> pulledBy;
    int drops = 0;
};

class BoostTest : public playtest::PlayTest {
protected:
    std::string saveArea() const override { return "boosts-data"; }
    std::string levelFolder() const override { return kLevels; }
    void prepareArea() override { UserData::reloadForTesting(); }

    // A running scene holding the game layer of a fixture level; its hero in `hero`.
    GameLayer* playLevel(const std::string& name) {
        GameLayer* layer = PlayTest::playLevel(name);
        if (!layer) return nullptr;
        hero = layer->getPlayer();
        return layer;
    }

    // Runs only the hero's components, `steps` level steps.
    void tickBoosts(int steps = 1) {
        for (int i = 0; i < steps; ++i) hero->updateComponents(kStep);
    }

    // Puts the hero's sprite centre at (x, y) level points.
    void placeHero(float x, float y) {
        hero->position = qe::Vec2(x - hero->size.width * 0.5f, y - hero->size.height * 0.5f);
        hero->syncPosition();
    }

    template <typename T>
    T* boost() const {
        return dynamic_cast<T*>(hero->getComponent(T::COMPONENT_NAME));
    }

    // A recording item linked to the item tile of `cell` (column, row), as
    // the game layer links placed items, and added to the layer.
    RecordingItem* linkRecorder(GameLayer* layer, int col, int row) {
        TiledLayer* items = layer->getTiledMap()->getItemsLayer();
        qe::Sprite* tile = items->getTileAt(qe::Vec2(float(col), float(row)));
        EXPECT_NE(tile, nullptr) << col << "," << row;
        if (!tile) return nullptr;
        auto* link = dynamic_cast<RemoveSubjectComp*>(tile->getComponent(RemoveSubjectComp::COMPONENT_NAME));
        if (!link) {
            link = RemoveSubjectComp::create();
            tile->addComponent(link);
            tile->unscheduleUpdate();
        }
        RecordingItem* item = RecordingItem::create();
        link->addLinkedNode(item);
        layer->addChild(item, GameLayer::Z_ITEM);
        return item;
    }

    static bool cellEmpty(GameLayer* layer, int col, int row) {
        return layer->getTiledMap()->getItemsLayer()->getTileGIDAt(qe::Vec2(float(col), float(row))) == 0;
    }

    Player* hero = nullptr;
};

} // namespace boosttest
