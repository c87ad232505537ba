# Sources of engine/ui, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qengine PRIVATE
  ${_dir}/BMFontConfiguration.cpp
  ${_dir}/Label.cpp
  ${_dir}/ProgressTimer.cpp
  ${_dir}/Scale9Sprite.cpp
  ${_dir}/ClippingRectangleNode.cpp
  ${_dir}/Menu.cpp
  ${_dir}/MenuFocus.cpp
  ${_dir}/MenuItem.cpp
  ${_dir}/ScrollView.cpp
  ${_dir}/Slider.cpp
  ${_dir}/TableView.cpp
)
