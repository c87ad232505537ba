# Every moving enemy: the kinds' table, walking, turning, shells, patrols,
# the chaser's cycle, the hopper, the swooper's curve, masks and deaths;
# and enemies met by the hero in small levels played through the game layer.
qb_add_test(test_enemies
  ${CMAKE_CURRENT_LIST_DIR}/EnemyTest.cpp
  LIBS quimbarra_game)
