# The interface area: text and picture widgets, and the menu and view widgets.
include(${CMAKE_CURRENT_LIST_DIR}/text.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/widgets.cmake OPTIONAL)
