# Sources of toolkit/, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(quimbarra_game PRIVATE
  ${_dir}/SoundManager.cpp
  ${_dir}/AnimateCreator.cpp
  ${_dir}/CharacterUtils.cpp
  ${_dir}/DataTypeHelper.cpp
  ${_dir}/FileHelper.cpp
  ${_dir}/GameRandom.cpp
  ${_dir}/LayoutHelper.cpp
  ${_dir}/StringUtils.cpp
  ${_dir}/TimerHelper.cpp
)
