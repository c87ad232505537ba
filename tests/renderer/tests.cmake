qb_add_test(test_renderer
  ${CMAKE_CURRENT_LIST_DIR}/SpriteRenderTest.cpp
)
