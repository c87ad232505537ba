# The level in play: game layer, camera and parallax, HUD and banner, and
# whole levels played headless through the desktop program's loop.
qb_add_test(test_play
  ${CMAKE_CURRENT_LIST_DIR}/GameLayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HudTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenLayoutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResizeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReplayTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayThroughTest.cpp
  LIBS quimbarra_game quimbarra_desktop)
target_compile_definitions(test_play PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(test_play assets)

# The program itself, as a level author runs it.
add_test(NAME play_program_replay_to_the_goal
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_PROGRAM} -DREPLAY=${QB_TEST_FIXTURES}/play/flat_right.txt
                 -DOUT=${CMAKE_CURRENT_BINARY_DIR}/output/play_flat.png -DDATA=${CMAKE_CURRENT_BINARY_DIR}/output/program-data -P ${CMAKE_CURRENT_LIST_DIR}/ProgramRun.cmake)
