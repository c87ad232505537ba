# Sources of boost/, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(quimbarra_game PRIVATE
  ${_dir}/BoostIncreaseBulletComp.cpp
  ${_dir}/BoostIncreaseHPComp.cpp
  ${_dir}/BoostJumpHighComp.cpp
  ${_dir}/BoostMagnetComp.cpp
  ${_dir}/BoostMoveSpeedComp.cpp
  ${_dir}/BoostShieldComp.cpp
  ${_dir}/BoostWeightComp.cpp
  ${_dir}/ItemSweep.cpp
  ${_dir}/PlayerBoostComp.cpp
  ${_dir}/SpeedLimits.cpp
)
