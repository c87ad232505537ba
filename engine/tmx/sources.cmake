# Sources of engine/tmx, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qengine PRIVATE
  ${_dir}/TMXElements.cpp
  ${_dir}/TMXLayer.cpp
  ${_dir}/TMXLayerData.cpp
  ${_dir}/TMXMapInfo.cpp
  ${_dir}/TMXObjectGroup.cpp
  ${_dir}/TMXReader.cpp
  ${_dir}/TMXTiledMap.cpp
  ${_dir}/TMXTilesetInfo.cpp
)
