# Sources of engine/2d, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qengine PRIVATE
  ${_dir}/Animation.cpp
  ${_dir}/Component.cpp
  ${_dir}/Director.cpp
  ${_dir}/Node.cpp
  ${_dir}/Scene.cpp
  ${_dir}/Scheduler.cpp
  ${_dir}/Sprite.cpp
  ${_dir}/SpriteFrame.cpp
  ${_dir}/SpriteFrameCache.cpp
  ${_dir}/Transition.cpp
)
