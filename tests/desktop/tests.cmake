qb_add_test(test_desktop ${CMAKE_CURRENT_LIST_DIR}/OptionsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DemoSceneTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/KeyboardControlsTest.cpp
            LIBS quimbarra_desktop)
target_compile_definitions(test_desktop PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")

# The program itself, headless, as the README's start command runs it.
add_test(NAME desktop_headless_screenshot
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quimbarra> -DOUT=${CMAKE_CURRENT_BINARY_DIR}/output/headless.png
                 -P ${CMAKE_CURRENT_LIST_DIR}/HeadlessRun.cmake)
add_test(NAME desktop_without_display_names_headless
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quimbarra> -P ${CMAKE_CURRENT_LIST_DIR}/NoDisplay.cmake)
