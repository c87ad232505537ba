# Sources of engine/math, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qengine PRIVATE
  ${_dir}/Math.cpp
  ${_dir}/StableMath.cpp
)
