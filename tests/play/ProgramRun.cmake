# Runs the program headless on a replay until the level ends and checks the
# result line it ends with, and the screenshot it took on the way.
file(REMOVE ${OUT})
execute_process(COMMAND ${PROGRAM} --headless --size 480x320 --data-dir ${DATA} --replay ${REPLAY} --until-end
                        --screenshot-at 250:${OUT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless play failed (${rc}): ${out} ${err}")
endif()
string(STRIP "${out}" out)
string(REGEX MATCH "[^\n]*$" last "${out}")
if(NOT last MATCHES "^result: completed coins 19/19 lives 3 time [0-9]+ frames [0-9]+$")
  message(FATAL_ERROR "unexpected last line '${last}' in:\n${out}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "no screenshot at ${OUT}")
endif()
