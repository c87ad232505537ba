qb_add_test(test_game_foundation
  ${CMAKE_CURRENT_LIST_DIR}/CryptorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UtilitiesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelMachineryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolkitActionsTest.cpp
  LIBS quimbarra_game)
