# Sources of data/, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(quimbarra_game PRIVATE
  ${_dir}/ControlButtonLayout.cpp
  ${_dir}/Cryptor.cpp
  ${_dir}/FilePasswordManager.cpp
  ${_dir}/FileMask.cpp
  ${_dir}/JsonValueCodec.cpp
  ${_dir}/MD5.cpp
  ${_dir}/SaveQueue.cpp
  ${_dir}/UserData.cpp
)
