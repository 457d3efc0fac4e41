# The search dialogs, the report search dialog, the filter dialog and the grid listing reports.
target_sources(mavren_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/C_PesquisaGlobalSql.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_FiltroGlobal.cpp)
