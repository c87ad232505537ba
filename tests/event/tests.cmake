qb_add_test(test_event
  ${CMAKE_CURRENT_LIST_DIR}/EventDispatcherTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchInputTest.cpp
)
