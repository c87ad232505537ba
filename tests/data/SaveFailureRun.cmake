# The program with a save folder that cannot exist (its parent is a file):
# the game plays on, and standard error says once that progress is not saved.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/not-a-folder "")
execute_process(COMMAND ${PROGRAM} --headless --level 1 --frames 120 --data-dir ${WORK}/not-a-folder/saves
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run failed (${rc}): ${out} ${err}")
endif()
string(REGEX MATCHALL "cannot save progress to [^\n]*quimbarra_usrdata.dat" told "${err}")
list(LENGTH told count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one line about the failed saves, got ${count}:\n${err}")
endif()
