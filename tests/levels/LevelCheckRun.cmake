# The levelcheck program on files as a level designer gives them: its
# output, its exit status, and (in the sanitizer build) nothing left behind
# at exit, where a leak turns the status non-zero.
set(cases
  "good|0|^$|${LEVELS}/level1.tmx|${LEVELS}/level2.tmx"
  "faulty|1|truncated.tmx: not a readable TMX map.*csv.tmx: the map has 3 rows, not 18.*none.tmx: no such file\n3 of 4 files break the level contract\n$|${LEVELS}/level1.tmx|${FIXTURES}/tmx/truncated.tmx|${FIXTURES}/tmx/csv.tmx|${FIXTURES}/tmx/none.tmx"
  "usage|2|^$")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name status pattern)
  execute_process(COMMAND ${PROGRAM} ${fields} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL status)
    message(FATAL_ERROR "${name}: exit ${rc}, expected ${status}\n${out}${err}")
  endif()
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: the output does not match '${pattern}':\n${out}")
  endif()
endforeach()
