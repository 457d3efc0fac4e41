include(GoogleTest)

# The limit that ends a hung test program, scaled as tests/support/time_scale.h scales the
# tests' own waits: the sanitizer builds run the same work several times more slowly.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*(address|thread)")
  set(MAVREN_TEST_TIMEOUT 2400)
else()
  set(MAVREN_TEST_TIMEOUT 600)
endif()

# mavren_add_test(<name> SOURCES <files...> [LIBS <targets...>] [DATABASE] [WIDGETS])
#   DATABASE: the program gets a database of its own, cloned from the template that the
#             mavren_db fixture builds, and dropped when the program ends.
#   WIDGETS:  the program drives widgets: it links tests/support/ui (the modal helper and the
#             widget fixture).
# Every test program has a QApplication (tests/support/test_main.cpp) and runs with
# QT_QPA_PLATFORM=offscreen. Any other argument is an error.
function(mavren_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 T "DATABASE;WIDGETS" "" "SOURCES;LIBS")
  if(T_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "mavren_add_test(${name}): unknown arguments: ${T_UNPARSED_ARGUMENTS}")
  endif()
  if(T_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "mavren_add_test(${name}): no value after ${T_KEYWORDS_MISSING_VALUES}")
  endif()
  if(NOT T_SOURCES)
    message(FATAL_ERROR "mavren_add_test(${name}): SOURCES is required")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE mavren_test_support ${T_LIBS})
  if(T_WIDGETS)
    target_link_libraries(${name} PRIVATE mavren_ui_test_support)
  endif()
  mavren_warnings(${name})
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(T_DATABASE)
    list(APPEND props FIXTURES_REQUIRED mavren_db)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ${props} TIMEOUT ${MAVREN_TEST_TIMEOUT})
endfunction()
