# The harness as a library, for the end-to-end project and for the benchmarks that run the
# program under Wine (bench/HarnessProject.cmake): every source in this folder, so that neither
# keeps a list of its own.  Include it after GoogleTest is added.
#   pinewink_add_harness(<target> WIN32_BIN <dir> RELEASE_ZIP <file or empty>)
function(pinewink_add_harness target)
  cmake_parse_arguments(H "" "WIN32_BIN;RELEASE_ZIP" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  # Cases and benchmarks include "harness/...".
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..)
  target_link_libraries(${target} PUBLIC GTest::gtest)
  target_compile_definitions(${target} PRIVATE
    PINEWINK_WIN32_BIN_DEFAULT="${H_WIN32_BIN}"
    PINEWINK_E2E_ARTIFACTS_DEFAULT="${CMAKE_BINARY_DIR}/artifacts"
    PINEWINK_RELEASE_ZIP_DEFAULT="${H_RELEASE_ZIP}"
    PINEWINK_SOURCE_DIR_DEFAULT="${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../../..")
endfunction()
