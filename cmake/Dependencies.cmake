# Third-party pieces: GoogleTest from Debian's source tree (same flags as ours in both builds),
# libmpg123 natively from pkg-config and for MinGW from the prefix that scripts/setup builds,
# PulseAudio's headers natively, GTK 3 for the Linux desktop program.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

if(WIN32)
  set(MINGW_MPG123_PREFIX ${CMAKE_SOURCE_DIR}/build/deps/mingw-mpg123 CACHE PATH
      "Where scripts/setup installed libmpg123 for MinGW")
  add_library(mpg123 SHARED IMPORTED GLOBAL)
  set_target_properties(mpg123 PROPERTIES
    IMPORTED_IMPLIB ${MINGW_MPG123_PREFIX}/lib/libmpg123.dll.a
    IMPORTED_LOCATION ${MINGW_MPG123_PREFIX}/bin/libmpg123-0.dll
    INTERFACE_INCLUDE_DIRECTORIES ${MINGW_MPG123_PREFIX}/include)
  # The engine DLL finds libmpg123 beside itself.  The copy leaves out the debug information of
  # mpg123's default build (over a megabyte), which Wine would read at every start of the program.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  execute_process(COMMAND ${CMAKE_STRIP} -o ${CMAKE_BINARY_DIR}/bin/libmpg123-0.dll
                          ${MINGW_MPG123_PREFIX}/bin/libmpg123-0.dll RESULT_VARIABLE strip_result)
  if(NOT strip_result EQUAL 0)
    file(COPY ${MINGW_MPG123_PREFIX}/bin/libmpg123-0.dll DESTINATION ${CMAKE_BINARY_DIR}/bin)
  endif()
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET GLOBAL libmpg123)
  # PulseAudio's headers, for the engine's device output; the library is opened when the first
  # device output is made (pulse_output.cpp), never linked.
  pkg_check_modules(PULSE REQUIRED libpulse)
  add_library(mpg123 ALIAS PkgConfig::MPG123)
  if(PINEWINK_GTK)
    # The desktop backend: GTK 3 on X11 (Xlib for what GDK does not offer: XOR drawing, and
    # the shape extension for outlines the X server alone clips by).
    pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0 x11 xext)
    add_library(gtk3 ALIAS PkgConfig::GTK3)
  endif()
endif()
