qb_add_test(test_user_data
  ${CMAKE_CURRENT_LIST_DIR}/GameConfigureTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilePasswordManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonValueCodecTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserDataTest.cpp
  LIBS quimbarra_game)

add_test(NAME program_tells_once_that_saves_fail
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=${QB_PROGRAM} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/output/save-failure
                 -P ${CMAKE_CURRENT_LIST_DIR}/SaveFailureRun.cmake)
