qb_add_test(test_base ${CMAKE_CURRENT_LIST_DIR}/BaseTest.cpp ${CMAKE_CURRENT_LIST_DIR}/StableMathTest.cpp)
