# Level checks: the committed sources in content/levels against the level
# contract, their regeneration, and (from a folder the set-up prepares with
# plain art) Tiled's rasteriser and the game's map loader on every level.
set(QB_LEVELS_DIR ${CMAKE_SOURCE_DIR}/content/levels)
set(QB_TILED_DIR ${CMAKE_CURRENT_BINARY_DIR}/levels-tiled)

qb_add_test(test_levels
  ${CMAKE_CURRENT_LIST_DIR}/LevelSources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelFilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegenerationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelCheckTest.cpp
  LIBS levelcheck_core)
target_compile_definitions(test_levels PRIVATE
  QB_LEVELS_DIR="${QB_LEVELS_DIR}" QB_LEVELGEN="$<TARGET_FILE:levelgen>")
add_dependencies(test_levels levelgen)

# Not qb_add_test: these cases need the prepared folder (a ctest fixture);
# the shared test main sets the SDL drivers itself.
add_executable(test_levels_tiled
  ${CMAKE_CURRENT_LIST_DIR}/LevelSources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TiledFolderTest.cpp)
target_link_libraries(test_levels_tiled PRIVATE quimbarra_game qengine GTest::gtest qb_test_main)
target_compile_definitions(test_levels_tiled PRIVATE
  QB_TEST_FIXTURES="${QB_TEST_FIXTURES}" QB_TEST_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}/output"
  QB_LEVELS_DIR="${QB_LEVELS_DIR}" QB_TILED_DIR="${QB_TILED_DIR}" QB_LEVELGEN="$<TARGET_FILE:levelgen>")
add_dependencies(test_levels_tiled levelgen assetgen)
gtest_discover_tests(test_levels_tiled DISCOVERY_MODE PRE_TEST
  PROPERTIES FIXTURES_REQUIRED levels_tiled)
add_test(NAME levels.prepare_tiled_folder
  COMMAND ${CMAKE_COMMAND} -DASSETGEN=$<TARGET_FILE:assetgen> -DLEVELGEN=$<TARGET_FILE:levelgen>
          -DCONTENT=${CMAKE_SOURCE_DIR}/content -DOUT=${QB_TILED_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/PrepareTiledFolder.cmake)
set_tests_properties(levels.prepare_tiled_folder PROPERTIES FIXTURES_SETUP levels_tiled)

qb_target_program(QB_LEVELCHECK levelcheck-emulated $<TARGET_FILE:levelcheck>)
add_test(NAME levelcheck_program
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_LEVELCHECK} -DLEVELS=${QB_LEVELS_DIR}
                 -DFIXTURES=${QB_TEST_FIXTURES} -P ${CMAKE_CURRENT_LIST_DIR}/LevelCheckRun.cmake)
