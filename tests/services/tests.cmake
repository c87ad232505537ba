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
