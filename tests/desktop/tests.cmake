qb_add_test(test_desktop ${CMAKE_CURRENT_LIST_DIR}/OptionsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DemoSceneTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/KeyboardControlsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ScratchFolderTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/RecordingTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DesktopServicesTest.cpp
            LIBS quimbarra_desktop)
target_compile_definitions(test_desktop PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")

# The program itself, headless, as the README's start command runs it.
add_test(NAME desktop_headless_screenshot
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quimbarra> -DOUT=${CMAKE_CURRENT_BINARY_DIR}/output/headless.png
                 -P ${CMAKE_CURRENT_LIST_DIR}/HeadlessRun.cmake)
add_test(NAME desktop_without_display_names_headless
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quimbarra> -P ${CMAKE_CURRENT_LIST_DIR}/NoDisplay.cmake)

# Content that cannot be used: one line naming the file, and the exit status.
foreach(case assets-missing assets-empty map-missing map-unreadable map-damaged level-damaged sheet-damaged
             picture-missing picture-damaged)
  add_test(NAME desktop_content_${case}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quimbarra> -DCASE=${case}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/output/content-${case} -DASSETS=${CMAKE_BINARY_DIR}/assets
                   -DFIXTURES=${QB_TEST_FIXTURES} -P ${CMAKE_CURRENT_LIST_DIR}/ContentRun.cmake)
endforeach()

# Replays played by the program: where they stop, their expect line, their view size, the pause panel.
foreach(case without-input other-result view-size pause-and-continue)
  add_test(NAME desktop_replay_${case}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quimbarra> -DCASE=${case}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/output/replay-${case} -DFIXTURES=${QB_TEST_FIXTURES}
                   -P ${CMAKE_CURRENT_LIST_DIR}/ReplayRun.cmake)
endforeach()
add_test(NAME desktop_replay_stopped_leaves_no_folder
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quimbarra> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/output/replay-stopped
                 -DFIXTURES=${QB_TEST_FIXTURES} -P ${CMAKE_CURRENT_LIST_DIR}/StoppedReplay.cmake)
