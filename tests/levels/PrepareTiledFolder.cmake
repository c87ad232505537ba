# Plain art from assetgen --no-mask, then the Tiled folder from levelgen --tiled.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${ASSETGEN} --out ${OUT}/assets --content ${CONTENT} --no-mask --threads 2
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "assetgen --no-mask failed (${rc})")
endif()
execute_process(COMMAND ${LEVELGEN} --tiled ${OUT} --assets ${OUT}/assets --levels ${CONTENT}/levels
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "levelgen --tiled failed (${rc})")
endif()
