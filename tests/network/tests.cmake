qb_add_test(test_device ${CMAKE_CURRENT_LIST_DIR}/DeviceTest.cpp)
qb_add_test(test_network
  ${CMAKE_CURRENT_LIST_DIR}/LoopbackServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpClientTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetsManagerTest.cpp
)
