qb_add_test(test_engine_core
  ${CMAKE_CURRENT_LIST_DIR}/SchedulerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NodeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DirectorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimateTest.cpp)
