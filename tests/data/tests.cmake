qb_add_test(test_user_data
  ${CMAKE_CURRENT_LIST_DIR}/GameConfigureTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilePasswordManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonValueCodecTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserDataTest.cpp
  LIBS quimbarra_game)
