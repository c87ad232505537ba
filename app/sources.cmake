# Sources of app/, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(quimbarra_game PRIVATE
  ${_dir}/AppDelegate.cpp
  ${_dir}/GameScene.cpp
  ${_dir}/SplashScene.cpp
  ${_dir}/TitleScene.cpp
  ${_dir}/Version.cpp
  ${_dir}/DeploymentSettings.cpp
  ${_dir}/GameConstants.cpp
  ${_dir}/GameConfigure.cpp
)

# The deployment settings: embedded as the game's fallback, and copied into
# the resource tree, at whose root start-up reads them.
set(_settings ${CMAKE_SOURCE_DIR}/content/settings/deployment.json)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_settings})
file(READ ${_settings} QB_DEPLOYMENT_JSON)
configure_file(${_dir}/DeploymentDefaults.h.in ${CMAKE_BINARY_DIR}/generated/app/DeploymentDefaults.h @ONLY)
configure_file(${_settings} ${CMAKE_BINARY_DIR}/assets/settings/deployment.json COPYONLY)
target_include_directories(quimbarra_game PRIVATE ${CMAKE_BINARY_DIR}/generated)
