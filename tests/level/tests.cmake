qb_add_test(test_level_data
  ${CMAKE_CURRENT_LIST_DIR}/LevelDataTest.cpp
  LIBS quimbarra_game)
