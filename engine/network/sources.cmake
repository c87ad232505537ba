# Sources of engine/network, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qengine PRIVATE
  ${_dir}/AssetsManager.cpp
  ${_dir}/CurlTransfer.cpp
  ${_dir}/HttpClient.cpp
  ${_dir}/Manifest.cpp
  ${_dir}/Sha256.cpp
  ${_dir}/StorageFiles.cpp
)
