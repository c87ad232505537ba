# The hero's projectile: on its own against tiles, masks, enemies and
# hazards, and as the game layer's pool on a small level played headless.
qb_add_test(test_bullets
  ${CMAKE_CURRENT_LIST_DIR}/BulletTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletPlayTest.cpp
  LIBS quimbarra_game quimbarra_desktop)
target_compile_definitions(test_bullets PRIVATE QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(test_bullets assets)
