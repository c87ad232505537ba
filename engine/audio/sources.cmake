# Sources of engine/audio, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qengine PRIVATE
  ${_dir}/AudioEngine.cpp
)
