# The hero's timed boosts, driven on the real game layer, and levels played
# headless with a boost on the way.
qb_add_test(test_boosts
  ${CMAKE_CURRENT_LIST_DIR}/BoostTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoostPlayTest.cpp
  LIBS quimbarra_game)
target_compile_definitions(test_boosts PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(test_boosts assets)
