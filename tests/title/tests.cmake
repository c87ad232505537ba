# The title scene and the control-layout editor, over the game's real resources.
qb_add_test(test_title ${CMAKE_CURRENT_LIST_DIR}/TitleSceneTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LayoutSettingTest.cpp
            LIBS quimbarra_game)
target_compile_definitions(test_title PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(test_title assets)
