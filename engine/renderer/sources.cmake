# Sources of engine/renderer, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qengine PRIVATE
  ${_dir}/Image.cpp
  ${_dir}/PlistReader.cpp
  ${_dir}/Renderer.cpp
  ${_dir}/ResourceFiles.cpp
  ${_dir}/SoftwareCopy.cpp
  ${_dir}/Texture2D.cpp
  ${_dir}/TextureCache.cpp
)
# The row loops of the direct copies are meant to be vectorised.
set_source_files_properties(${_dir}/SoftwareCopy.cpp PROPERTIES COMPILE_OPTIONS "-O3")
