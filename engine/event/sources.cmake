# Sources of engine/event, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qengine PRIVATE
  ${_dir}/EventDispatcher.cpp
  ${_dir}/EventListenerCustom.cpp
  ${_dir}/EventListenerTouchAllAtOnce.cpp
  ${_dir}/EventListenerTouchOneByOne.cpp
  ${_dir}/Touch.cpp
  ${_dir}/TouchInput.cpp
)
