# Sources of map/, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(quimbarra_game PRIVATE
  ${_dir}/CollisionTile.cpp
  ${_dir}/MyObjectGroupParser.cpp
  ${_dir}/MyTileSetInfoParser.cpp
  ${_dir}/MyTiledMapObject.cpp
  ${_dir}/Tile.cpp
  ${_dir}/TiledLayer.cpp
  ${_dir}/TiledMap.cpp
  ${_dir}/TiledSprite.cpp
)
