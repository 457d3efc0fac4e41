# The error dialog and the accounting-inconsistency list, in mavren_core.
target_sources(mavren_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/U_Erro.h
  ${CMAKE_CURRENT_LIST_DIR}/U_Erro.cpp
  ${CMAKE_CURRENT_LIST_DIR}/U_ProcessarContabilizacaoInconsistencia.h
  ${CMAKE_CURRENT_LIST_DIR}/U_ProcessarContabilizacaoInconsistencia.cpp)
