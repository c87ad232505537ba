qb_add_test(test_tmx_nodes ${CMAKE_CURRENT_LIST_DIR}/TMXNodesTest.cpp)
