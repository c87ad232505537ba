qb_add_test(test_widgets ${CMAKE_CURRENT_LIST_DIR}/CountersTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ButtonsTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/PopUpsTest.cpp LIBS quimbarra_game)
target_compile_definitions(test_widgets PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
