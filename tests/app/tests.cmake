qb_add_test(test_app ${CMAKE_CURRENT_LIST_DIR}/StageNumbersTest.cpp LIBS quimbarra_game)

# From the splash through the whole start-up sequence into the game scene, with
# the real masked assets and a fresh data directory.
add_test(NAME app_startup_writes_both_save_files
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_PROGRAM} -DDATA=${CMAKE_CURRENT_BINARY_DIR}/output/startup-data
                 -DSHOT=${CMAKE_CURRENT_BINARY_DIR}/output/startup.png -P ${CMAKE_CURRENT_LIST_DIR}/StartupRun.cmake)
