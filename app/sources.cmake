# Sources of app/, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(quimbarra_game PRIVATE
  ${_dir}/Version.cpp
  ${_dir}/DeploymentSettings.cpp
)
