qb_add_test(test_platform ${CMAKE_CURRENT_LIST_DIR}/NativeRecordsTest.cpp LIBS quimbarra_game)
