# Sources of actors/, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(quimbarra_game PRIVATE
  ${_dir}/BoostIncreaseBulletComp.cpp
  ${_dir}/BoostIncreaseHPComp.cpp
  ${_dir}/BoostJumpHighComp.cpp
  ${_dir}/BoostMagnetComp.cpp
  ${_dir}/BoostMoveSpeedComp.cpp
  ${_dir}/BoostShieldComp.cpp
  ${_dir}/BoostWeightComp.cpp
  ${_dir}/Bullet.cpp
  ${_dir}/CollidableTileList.cpp
  ${_dir}/Collision.cpp
  ${_dir}/CollisionFlags.cpp
  ${_dir}/DecorationSprite.cpp
  ${_dir}/EndPointSprite.cpp
  ${_dir}/Enemy.cpp
  ${_dir}/GameObject.cpp
  ${_dir}/ItemSweep.cpp
  ${_dir}/MovingItemSprite.cpp
  ${_dir}/MovingObject.cpp
  ${_dir}/Platform.cpp
  ${_dir}/Player.cpp
  ${_dir}/PlayerBoostComp.cpp
  ${_dir}/SavePointSprite.cpp
  ${_dir}/SpeedLimits.cpp
  ${_dir}/SpiderWeb.cpp
  ${_dir}/SpringSprite.cpp
  ${_dir}/StaticEnemy.cpp
  ${_dir}/StaticItemSprite.cpp
  ${_dir}/StaticObject.cpp
  ${_dir}/TouchSprite.cpp
  ${_dir}/TreasureCoinSprite.cpp
  ${_dir}/TutorialPointSprite.cpp
)
