# The search dialogs, the report search dialog, the filter dialog and the grid listing reports.
target_sources(mavren_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/C_PesquisaGlobalSql.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_PesquisaGlobalBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_PesquisaGlobal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_PesquisaGlobal2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_PesquisaGlobal5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_PesquisaGlobal5Report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_FiltroGlobal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/U_Relatorio_Default5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/U_Listagem5.cpp)
