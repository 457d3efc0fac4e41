# Every test area that needs the local servers includes this; the first one adds the target.
if(NOT TARGET mavren_http_test_support)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/support/http ${CMAKE_BINARY_DIR}/tests/support/http)
endif()
