# Without a display and without --headless the program says what to do.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        ${PROGRAM} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "expected a failure without a display")
endif()
string(FIND "${err}" "--headless" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the message does not name --headless: ${err}")
endif()
