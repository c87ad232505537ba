qb_add_test(test_desktop ${CMAKE_CURRENT_LIST_DIR}/OptionsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DemoSceneTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/KeyboardControlsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ScratchFolderTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/RecordingTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MenuLoopTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/DesktopServicesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ContentWatchTest.cpp
            LIBS quimbarra_desktop)
target_compile_definitions(test_desktop PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")

# The program itself, headless, as the README's start command runs it.
add_test(NAME desktop_headless_screenshot
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_PROGRAM} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/output/headless.png
                 -P ${CMAKE_CURRENT_LIST_DIR}/HeadlessRun.cmake)
add_test(NAME desktop_without_display_names_headless
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_PROGRAM} -P ${CMAKE_CURRENT_LIST_DIR}/NoDisplay.cmake)

# Content that cannot be used: one line naming the file, and the exit status.
foreach(case assets-missing assets-empty map-missing map-unreadable map-damaged level-damaged sheet-damaged
             picture-missing picture-from-resources picture-damaged)
  add_test(NAME desktop_content_${case}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_PROGRAM} -DCASE=${case}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/output/content-${case} -DASSETS=${CMAKE_BINARY_DIR}/assets
                   -DFIXTURES=${QB_TEST_FIXTURES} -DLEVELS=${CMAKE_SOURCE_DIR}/content/levels
                   -P ${CMAKE_CURRENT_LIST_DIR}/ContentRun.cmake)
endforeach()

# Replays played by the program: where they stop, their expect line, their view size, the pause panel.
foreach(case without-input other-result view-size pause-and-continue)
  add_test(NAME desktop_replay_${case}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_PROGRAM} -DCASE=${case}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/output/replay-${case} -DFIXTURES=${QB_TEST_FIXTURES}
                   -P ${CMAKE_CURRENT_LIST_DIR}/ReplayRun.cmake)
endforeach()
add_test(NAME desktop_replay_stopped_leaves_no_folder
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_PROGRAM} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/output/replay-stopped
                 -DFIXTURES=${QB_TEST_FIXTURES} -P ${CMAKE_CURRENT_LIST_DIR}/StoppedReplay.cmake)

# The loop title -> map -> stage 1 -> pause -> home -> shop -> back, headless, by the
# scripted taps and by the scripted keys; the last step starts stage 1 again,
# which only a closed shop lets through.
set(_loop_scenes "SplashScene;TitleScene;MapScene;GameScene;MapScene;GameScene")
add_test(NAME desktop_loop_by_taps
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_PROGRAM} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/output/loop-taps
                 -DFRAMES=810 "-DEXPECT=${_loop_scenes}"
                 "-DSCRIPT=--tap;150:240,137.5;--tap;200:82.5,90;--tap;450:240,302;--tap;490:240,156.5;--tap;610:216.5,290;--tap;670:345,267.5;--tap;750:82.5,90"
                 -P ${CMAKE_CURRENT_LIST_DIR}/ScriptedLoop.cmake)
add_test(NAME desktop_loop_by_keys
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_PROGRAM} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/output/loop-keys
                 -DFRAMES=810 "-DEXPECT=${_loop_scenes}"
                 "-DSCRIPT=--key;150:Return;--key;200:Return;--key;450:Escape;--key;490:Down;--key;495:Down;--key;500:Return;--key;610:Up;--key;615:Right;--key;620:Return;--key;670:Escape;--key;750:Down;--key;755:Return"
                 -P ${CMAKE_CURRENT_LIST_DIR}/ScriptedLoop.cmake)
foreach(case "--key;ten:Return;'ten:Return'" "--key;10:Retrun;'Retrun'" "--tap;5:1;'5:1'")
  string(REGEX REPLACE ";'.*" "" _bad "${case}")
  string(REGEX REPLACE ".*;('.*')" "\\1" _named "${case}")
  string(MAKE_C_IDENTIFIER "${_named}" _id)
  add_test(NAME desktop_script_refuses_${_id}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_PROGRAM} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/output/bad-${_id}
                   "-DBAD=${_bad}" "-DNAMED=${_named}" -P ${CMAKE_CURRENT_LIST_DIR}/ScriptedLoop.cmake)
endforeach()

# The window under a virtual X server, driven by xdotool: keys through the
# loop, a screenshot with the focus marker, a resize and one after it.
find_program(QB_XVFB Xvfb)
find_program(QB_XDOTOOL xdotool)
if(QB_XVFB AND QB_XDOTOOL)
  add_test(NAME desktop_window_loop_under_xvfb
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/WindowLoop.sh ${QB_PROGRAM}
                   ${CMAKE_CURRENT_BINARY_DIR}/output/window-loop)
  set_tests_properties(desktop_window_loop_under_xvfb PROPERTIES TIMEOUT 120)
endif()

# A gem pack bought from the map's top bar by the program, with each billing stand-in.
foreach(billing sandbox fail none)
  add_test(NAME desktop_gem_shop_${billing}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_PROGRAM} -DBILLING=${billing}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/output/gem-shop-${billing}
                   -P ${CMAKE_CURRENT_LIST_DIR}/GemShopRun.cmake)
  set_tests_properties(desktop_gem_shop_${billing} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: no network")
endforeach()
