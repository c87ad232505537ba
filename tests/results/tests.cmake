qb_add_test(test_results ${CMAKE_CURRENT_LIST_DIR}/ResultsTest.cpp LIBS quimbarra_game)
target_compile_definitions(test_results PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
