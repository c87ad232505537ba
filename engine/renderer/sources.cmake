# Sources of engine/renderer, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qengine PRIVATE
  ${_dir}/Image.cpp
  ${_dir}/PlistReader.cpp
  ${_dir}/Renderer.cpp
  ${_dir}/ResourceFiles.cpp
  ${_dir}/Texture2D.cpp
  ${_dir}/TextureCache.cpp
)
