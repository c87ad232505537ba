# Sources of engine/2d, relative to this folder.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qengine PRIVATE
)
