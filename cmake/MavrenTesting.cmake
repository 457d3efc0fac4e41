include(GoogleTest)

# mavren_add_test(<name> SOURCES <files...> [LIBS <targets...>] [DATABASE] [WIDGETS])
#   DATABASE: the program gets a database of its own, cloned from the template that the
#             mavren_db fixture builds, and dropped when the program ends.
#   WIDGETS:  the program runs with QT_QPA_PLATFORM=offscreen.
# Every test program has a QApplication (tests/support/test_main.cpp).
function(mavren_add_test name)
  cmake_parse_arguments(T "DATABASE;WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE mavren_test_support ${T_LIBS})
  mavren_warnings(${name})
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(T_DATABASE)
    list(APPEND props FIXTURES_REQUIRED mavren_db)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ${props} TIMEOUT 600)
endfunction()
