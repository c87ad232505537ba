# The layer order of the source tree (QB_LAYERS in the top CMakeLists.txt),
# read from the include lines, and the check itself on small trees.
string(REPLACE ";" "," _layers "${QB_LAYERS}")
add_test(NAME layering_of_the_source_tree
         COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DLAYERS=${_layers}
                 -DEXCEPTIONS=${CMAKE_CURRENT_LIST_DIR}/exceptions.txt -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)

# Each case: a tree of tests/fixtures/layering with the order top, middle,
# bottom, and the message it must fail with (none: it passes).
set(_cases
  "clean|"
  "excepted|"
  "upward|middle/M.cpp: includes \"top/A.h\" from top/, above middle/"
  "engine_outside|bottom/B.h: includes \"top/A.h\", but bottom/ includes only from itself"
  "stale|exceptions.txt:1: no include uses the exception \"middle top/A.h\""
  "outside|middle/M.cpp: includes \"desktop/Options.h\" from desktop/, outside the layered folders")
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _name)
  list(LENGTH _parts _count)
  set(_tree ${QB_TEST_FIXTURES}/layering/${_name})
  add_test(NAME layering_check_${_name}
           COMMAND ${CMAKE_COMMAND} -DROOT=${_tree} -DLAYERS=top,middle,bottom -DEXCEPTIONS=${_tree}/exceptions.txt
                   -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)
  if(_count GREATER 1)
    list(GET _parts 1 _message)
    string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" _pattern "${_message}")
    # Fails, and says why.
    set_tests_properties(layering_check_${_name} PROPERTIES PASS_REGULAR_EXPRESSION "${_pattern}")
  endif()
endforeach()
