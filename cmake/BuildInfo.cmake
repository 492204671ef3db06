# The version and build id the program reports (--version, crash reports), as a generated header
# behind the interface library drivetown_build_info: #include "drivetown/BuildInfo.h".

set(DRIVETOWN_BUILD_ID "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --always --dirty
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE describeFailed ERROR_QUIET)
  if(NOT describeFailed AND described)
    set(DRIVETOWN_BUILD_ID "${described}")
    # A new commit or checkout reconfigures, so the id never lags behind the sources.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path logs/HEAD
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE headLog OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(headLog AND EXISTS "${headLog}")
      set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${headLog}")
    endif()
  endif()
endif()

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildInfo.h.in
  ${CMAKE_BINARY_DIR}/generated/drivetown/BuildInfo.h @ONLY)
add_library(drivetown_build_info INTERFACE)
target_include_directories(drivetown_build_info INTERFACE ${CMAKE_BINARY_DIR}/generated)
