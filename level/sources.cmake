# Sources of level/, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(quimbarra_game PRIVATE
  ${_dir}/GameLayer.cpp
  ${_dir}/PauseStatusEvent.cpp
  ${_dir}/BaseGameEntity.cpp
  ${_dir}/EnemyRemoveSubject.cpp
  ${_dir}/EntityManager.cpp
  ${_dir}/LevelData.cpp
  ${_dir}/ParalaxBackgroundNode.cpp
  ${_dir}/PlayerCameraRef.cpp
  ${_dir}/MoveToTargetComp.cpp
  ${_dir}/PositionSubject.cpp
  ${_dir}/RemoveSubjectComp.cpp
  ${_dir}/VisibleSubjectComp.cpp
)
