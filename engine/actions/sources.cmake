# Sources of engine/actions, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qengine PRIVATE
  ${_dir}/Action.cpp
  ${_dir}/ActionAnimate.cpp
  ${_dir}/ActionColor.cpp
  ${_dir}/ActionEase.cpp
  ${_dir}/ActionInstant.cpp
  ${_dir}/ActionInterval.cpp
  ${_dir}/ActionManager.cpp
  ${_dir}/ActionMove.cpp
  ${_dir}/ActionTransform.cpp
)
