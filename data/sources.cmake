# Sources of data/, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(quimbarra_game PRIVATE
  ${_dir}/Cryptor.cpp
  ${_dir}/FileMask.cpp
  ${_dir}/MD5.cpp
)
