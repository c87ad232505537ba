qb_add_test(test_audio ${CMAKE_CURRENT_LIST_DIR}/AudioEngineTest.cpp LIBS mp3lame)
