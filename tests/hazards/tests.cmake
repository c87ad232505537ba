# The stationary hazards and the spider's web: the kinds, their cycles, the
# web following its spider, and the hero meeting them in small levels
# played headless through the game layer.
qb_add_test(test_hazards
  ${CMAKE_CURRENT_LIST_DIR}/StaticEnemyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpiderWebTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HazardPlayTest.cpp
  LIBS quimbarra_game)
target_compile_definitions(test_hazards PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(test_hazards assets)
