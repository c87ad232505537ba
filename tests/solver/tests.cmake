# The level solver (tools/solver) and the level-run path it shares with the
# program and the committed runs (desktop/LevelRun), on small fixture levels.
qb_add_test(test_solver
  ${CMAKE_CURRENT_LIST_DIR}/LevelRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SolverTest.cpp
  LIBS levelsolver_core quimbarra_desktop quimbarra_game)
target_compile_definitions(test_solver PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(test_solver assets)
