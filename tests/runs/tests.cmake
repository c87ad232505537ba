# The committed winning runs (content/runs): one case per level, each playing
# its run headless through the level-run path and checking the recorded
# result, and the state hashes of a few of them second by second. Labelled
# "replays" so a pass can leave them out (ctest -LE replays).
set(QB_RUNS_DIR ${CMAKE_SOURCE_DIR}/content/runs)

# Not qb_add_test: the cases carry a label.
add_executable(test_runs ${CMAKE_CURRENT_LIST_DIR}/CommittedRunsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/StateHashTest.cpp)
target_link_libraries(test_runs PRIVATE quimbarra_desktop qengine GTest::gtest qb_test_main)
target_compile_definitions(test_runs PRIVATE QB_RUNS_DIR="${QB_RUNS_DIR}" QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets"
                                             QB_TEST_FIXTURES="${QB_TEST_FIXTURES}"
                                             QB_TEST_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}/output")
add_dependencies(test_runs assets)
gtest_discover_tests(test_runs DISCOVERY_MODE PRE_TEST
                     PROPERTIES LABELS replays ENVIRONMENT "SDL_VIDEODRIVER=dummy\;SDL_AUDIODRIVER=dummy")

# The program itself plays a committed run to its recorded result.
add_test(NAME runs_program_plays_level1_as_recorded
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_PROGRAM} -DREPLAY=${QB_RUNS_DIR}/level1.replay
                 -P ${CMAKE_CURRENT_LIST_DIR}/ProgramReplay.cmake)
set_tests_properties(runs_program_plays_level1_as_recorded PROPERTIES LABELS replays)
