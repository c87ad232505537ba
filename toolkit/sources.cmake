# Sources of toolkit/, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(quimbarra_game PRIVATE
  ${_dir}/ActionHelper.cpp
  ${_dir}/AnimateCreator.cpp
  ${_dir}/MenuHelper.cpp
  ${_dir}/SoundManager.cpp
  ${_dir}/CharacterUtils.cpp
  ${_dir}/DataTypeHelper.cpp
  ${_dir}/FileHelper.cpp
  ${_dir}/GameRandom.cpp
  ${_dir}/LayoutHelper.cpp
  ${_dir}/StringUtils.cpp
  ${_dir}/TimerHelper.cpp
  ${_dir}/MenuItemSpriteFrame.cpp
  ${_dir}/MenuItemCheckBox.cpp
  ${_dir}/MenuItemSlideNode.cpp
  ${_dir}/UserDiamondLabel.cpp
  ${_dir}/ModalPopUp.cpp
  ${_dir}/PopUpPanel.cpp
  ${_dir}/NotificationPopup.cpp
  ${_dir}/ProcessingNode.cpp
  ${_dir}/ConfirmClosePopUp.cpp
)
