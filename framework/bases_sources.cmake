# The browse list and record editor bases, in mavren_core.
target_sources(mavren_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/C_DetailGrid2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_DetailGrid2.h
  ${CMAKE_CURRENT_LIST_DIR}/C_EntryGrid2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_EntryGrid2.h)
