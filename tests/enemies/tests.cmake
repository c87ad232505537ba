# Every moving enemy: the kinds' table, walking, turning, shells, patrols,
# the chaser's cycle, the hopper, the swooper's curve, masks and deaths;
# and enemies met by the hero in small levels played through the game layer.
qb_add_test(test_enemies
  ${CMAKE_CURRENT_LIST_DIR}/EnemyTest.cpp
  LIBS quimbarra_game)

qb_add_test(test_enemies_play
  ${CMAKE_CURRENT_LIST_DIR}/EnemyPlayTest.cpp
  LIBS quimbarra_game quimbarra_desktop)
target_compile_definitions(test_enemies_play PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(test_enemies_play assets)
