# The items: placed items, falling items and treasure coins, on their own
# and played headless through the game layer on small levels.
qb_add_test(test_items
  ${CMAKE_CURRENT_LIST_DIR}/ItemsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemsPlayTest.cpp
  LIBS quimbarra_game quimbarra_desktop)
target_compile_definitions(test_items PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(test_items assets)
