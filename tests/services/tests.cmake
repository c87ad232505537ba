qb_add_test(test_services
  ${CMAKE_SOURCE_DIR}/tests/network/LoopbackServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TlsServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstOpeningReportTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportTlsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventLogsTest.cpp
  LIBS quimbarra_game)
target_compile_definitions(test_services PRIVATE QB_SERVICES_SCRIPTS="${CMAKE_CURRENT_LIST_DIR}")

qb_add_test(test_content_update
  ${CMAKE_SOURCE_DIR}/tests/network/LoopbackServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentUpdateTest.cpp
  LIBS quimbarra_game)
target_compile_definitions(test_content_update PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(test_content_update assets)

# The desktop program against loopback servers: the network flags end to end.
qb_add_test(test_desktop_network
  ${CMAKE_SOURCE_DIR}/tests/network/LoopbackServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TlsServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopNetworkFlagsTest.cpp
  LIBS quimbarra_desktop)
target_compile_definitions(test_desktop_network PRIVATE QB_SERVICES_SCRIPTS="${CMAKE_CURRENT_LIST_DIR}"
                           QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets" QB_PROGRAM="${QB_PROGRAM}")
add_dependencies(test_desktop_network assets quimbarra)
