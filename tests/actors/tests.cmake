qb_add_test(test_actors
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropsTest.cpp
  LIBS quimbarra_game)
