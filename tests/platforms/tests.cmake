# Platforms: the five ledge kinds and path platforms on their own, and a
# ride over a pit through the real game layer.
qb_add_test(test_platforms
  ${CMAKE_CURRENT_LIST_DIR}/PlatformTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformRideTest.cpp
  LIBS quimbarra_game quimbarra_desktop)
target_compile_definitions(test_platforms PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(test_platforms assets)
