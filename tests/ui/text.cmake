qb_add_test(test_ui_text
  ${CMAKE_CURRENT_LIST_DIR}/LabelTest.cpp
)
