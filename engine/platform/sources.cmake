# Sources of engine/platform, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qengine PRIVATE
  ${_dir}/Application.cpp
  ${_dir}/ContentErrors.cpp
  ${_dir}/Device.cpp
  ${_dir}/EngineServices.cpp
  ${_dir}/FileUtils.cpp
  ${_dir}/RenderView.cpp
)
