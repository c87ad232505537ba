#include "level/GameLayer.h"

#include "level/LevelData.h"
#include "map/TiledMap.h"

GameLayer* GameLayer::create() {
    auto* layer = new GameLayer();
    return qe::createWith(layer, layer->init());
}

bool GameLayer::init() {
    if (!Layer::init()) return false;
    LevelData* level = LevelData::getInstance();
    _map = TiledMap::create(TiledMap::fileNameForStage(level->world, level->stage));
    if (_map) addChild(_map);
    return true;
}
