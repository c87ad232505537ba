qb_add_test(test_tmx ${CMAKE_CURRENT_LIST_DIR}/TMXMapInfoTest.cpp)
