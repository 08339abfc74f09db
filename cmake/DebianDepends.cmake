# Read by cpack as it starts (CPACK_PROJECT_CONFIG_FILE, set in LinuxPackage.cmake): the Debian
# package's Depends, as dpkg-shlibdeps finds them in the binaries the linux tree built, and
# libpulse0, the PulseAudio client library that the engine opens at run time (dlopen, so no scan
# sees it) for PulseAudio's asynchronous API.  The scan runs here rather than as CPack's own,
# which would also give the package ldconfig calls in a postinst and a postrm.
if(CPACK_GENERATOR STREQUAL "DEB")
  include(${CPACK_PINEWINK_BINARIES_FILE})
  # dpkg-shlibdeps looks up the source's packages in debian/control: with none, every library
  # it finds is another package's.
  file(MAKE_DIRECTORY ${PINEWINK_SHLIBDEPS_SCRATCH}/debian)
  file(WRITE ${PINEWINK_SHLIBDEPS_SCRATCH}/debian/control "")
  execute_process(
    COMMAND dpkg-shlibdeps -O ${PINEWINK_BINARIES}
    WORKING_DIRECTORY ${PINEWINK_SHLIBDEPS_SCRATCH}
    OUTPUT_VARIABLE substvars
    ERROR_VARIABLE complaints  # that the binaries lie in no package's folder: they are built ones
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT substvars MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps found no dependencies (status ${status}): ${complaints}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, libpulse0")
endif()
