qb_add_test(test_level_map ${CMAKE_CURRENT_LIST_DIR}/LevelMapTest.cpp LIBS quimbarra_game)
