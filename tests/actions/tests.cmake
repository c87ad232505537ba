qb_add_test(test_actions
  ${CMAKE_CURRENT_LIST_DIR}/IntervalActionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompositeActionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionManagerTest.cpp
)
