# A replay stopped from outside leaves no save folder behind: SIGTERM ends
# it with its clean-up (and the signal's status); after SIGKILL, which
# allows none, the next replay clears what the dead one left.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tmp)
file(WRITE ${WORK}/run.txt "map ${FIXTURES}/play/flat.tmx\n0 -\n")
set(run env TMPDIR=${WORK}/tmp ${PROGRAM} --headless --replay ${WORK}/run.txt)

function(expect_no_folder when)
  file(GLOB left ${WORK}/tmp/*)
  if(left)
    message(FATAL_ERROR "${when}, left behind: ${left}")
  endif()
endfunction()

# Far more frames than the second it is given.
execute_process(COMMAND timeout --preserve-status -s TERM 1 ${run} --frames 100000000 RESULT_VARIABLE rc)
if(NOT rc EQUAL 143)
  message(FATAL_ERROR "SIGTERM: exit ${rc}, expected 143 (ended by the signal)")
endif()
expect_no_folder("after SIGTERM")

execute_process(COMMAND timeout -s KILL 1 ${run} --frames 100000000 RESULT_VARIABLE rc)
file(GLOB left ${WORK}/tmp/*)
if(NOT left)
  message(FATAL_ERROR "SIGKILL left nothing to clear: the case shows nothing")
endif()
execute_process(COMMAND ${run} --frames 10 RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the next replay failed (${rc})")
endif()
expect_no_folder("after SIGKILL and another replay")
