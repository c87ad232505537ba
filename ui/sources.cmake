# Sources of ui/, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(quimbarra_game PRIVATE
  ${_dir}/MyScrollView.cpp
  ${_dir}/StageNode.cpp
  ${_dir}/LevelScene.cpp
  ${_dir}/MapScene.cpp
  ${_dir}/BeginLevelBanner.cpp
  ${_dir}/BoostItemUINode.cpp
  ${_dir}/HUDNode.cpp
  ${_dir}/StatusRow.cpp
  ${_dir}/NumberLabel.cpp
  ${_dir}/BuyGemsShop.cpp
  ${_dir}/TableViewPriceCell.cpp
  ${_dir}/ResultBoard.cpp
  ${_dir}/LevelStarResultNode.cpp
  ${_dir}/LevelCompleteBanner.cpp
  ${_dir}/GameOverNode.cpp
  ${_dir}/PauseNode.cpp
  ${_dir}/LayoutSettingLayer.cpp
  ${_dir}/OpacityAndScaleSettingSlideNode.cpp
  ${_dir}/TutorialPopUp.cpp
  ${_dir}/WatchVideoConfirmPopUp.cpp
  ${_dir}/EffectGiftRewarded.cpp
  ${_dir}/MapTopUI.cpp
  ${_dir}/UpgradeData.cpp
  ${_dir}/UpgradeDotNode.cpp
  ${_dir}/TableViewUpgradeCell.cpp
  ${_dir}/UpgradeShop.cpp
)
