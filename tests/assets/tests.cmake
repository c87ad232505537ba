# Asset checks: the generated tree (build/assets) against the content manifest,
# plus the deployment settings reader and the file mask.
qb_add_test(test_assets
  ${CMAKE_CURRENT_LIST_DIR}/AssetReaders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetTreeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeterminismTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsAndMaskTest.cpp
  LIBS quimbarra_game)
target_compile_definitions(test_assets PRIVATE
  QB_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets"
  QB_ASSET_LIST="${CMAKE_SOURCE_DIR}/tools/assetgen/manifest.txt"
  QB_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content"
  QB_ASSETGEN="$<TARGET_FILE:assetgen>")
add_dependencies(test_assets assets)
