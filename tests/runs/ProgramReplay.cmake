# Plays a committed run with the program, as a level author would
# (quimbarra --headless --replay FILE --until-end), and checks that the
# result line it ends with is the run's recorded one.
file(STRINGS ${REPLAY} expected REGEX "^expect ")
if(NOT expected)
  message(FATAL_ERROR "${REPLAY} has no expected result")
endif()
string(REGEX REPLACE "^expect " "result: " expected "${expected}")
execute_process(COMMAND ${PROGRAM} --headless --replay ${REPLAY} --until-end
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless play failed (${rc}): ${out} ${err}")
endif()
string(STRIP "${out}" out)
string(REGEX MATCH "[^\n]*$" last "${out}")
if(NOT last STREQUAL expected)
  message(FATAL_ERROR "the program ends '${last}', the run recorded '${expected}'")
endif()
