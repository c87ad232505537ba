qb_add_test(test_worldmap ${CMAKE_CURRENT_LIST_DIR}/MapSceneTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MapTopUITest.cpp LIBS quimbarra_game)
target_compile_definitions(test_worldmap PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
