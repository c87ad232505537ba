# The upgrade shop over the game's real resources: its rows, buying with
# gems, and the bought levels in the next level.
qb_add_test(test_shop ${CMAKE_CURRENT_LIST_DIR}/UpgradeShopTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GemShopTest.cpp LIBS quimbarra_game)
target_compile_definitions(test_shop PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(test_shop assets)
