# What the benchmarks that run the program under Wine share: they are projects of their own,
# like the end-to-end tests whose harness they use, run on the Linux side against the products
# of a win32 tree.  Include it after project(); it defines the library `bench_harness`.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-Wall -Wextra)

get_filename_component(repository_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(harness_root ${repository_root}/tests/e2e/host)
set(PINEWINK_WIN32_BIN ${repository_root}/build/win32/bin CACHE PATH
    "Where the win32 tree puts pinewink.exe, esplay.exe and wdriver.exe")

# The harness reports failures through GoogleTest types, so it links gtest (no test runs here).
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The harness's release helper needs the zip's place; no benchmark uses it.
include(${harness_root}/harness/Harness.cmake)
pinewink_add_harness(bench_harness WIN32_BIN ${PINEWINK_WIN32_BIN} RELEASE_ZIP "")
