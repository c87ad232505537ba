qb_add_test(test_ui_widgets
  ${CMAKE_CURRENT_LIST_DIR}/MenuTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuFocusTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SliderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollViewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableViewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WidgetRenderTest.cpp
)
