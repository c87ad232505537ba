# Sources of engine/base, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qengine PRIVATE
  ${_dir}/Ref.cpp
  ${_dir}/Value.cpp
  ${_dir}/MainThreadQueue.cpp
  ${_dir}/Log.cpp
  ${_dir}/Base64.cpp
)
