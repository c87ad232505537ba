qb_add_test(test_device ${CMAKE_CURRENT_LIST_DIR}/DeviceTest.cpp)
