qb_add_test(test_ui_text
  ${CMAKE_CURRENT_LIST_DIR}/LabelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressTimerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scale9SpriteTest.cpp
)
