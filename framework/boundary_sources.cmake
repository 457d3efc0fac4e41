# The data module and the global routines, in mavren_core.
target_sources(mavren_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/caller_sql_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/U_Datamodule_Library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/U_Global_Routines.cpp)
