# The pause pop-up, the tutorial picture, the watch-video question and the
# gift effect, over the game's real resources and small fixture levels.
qb_add_test(test_popups ${CMAKE_CURRENT_LIST_DIR}/PauseNodeTest.cpp ${CMAKE_CURRENT_LIST_DIR}/InLevelPopUpsTest.cpp
            LIBS quimbarra_game)
target_compile_definitions(test_popups PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(test_popups assets)
