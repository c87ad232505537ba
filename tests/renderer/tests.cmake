qb_add_test(test_renderer
  ${CMAKE_CURRENT_LIST_DIR}/DirectCopyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteRenderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TileSeamTest.cpp
)
