# Installing the Linux desktop program, and its Debian package.
#
# `cmake --install build/linux --prefix PREFIX` puts the program and its engine side by side in
# PREFIX/lib/pinewink (the program loads the engine from the folder of its real executable),
# links PREFIX/bin/pinewink and PREFIX/bin/esplay to them, and adds the desktop entry, the icon
# at 32, 48 and 256 pixels made from the art, the AppStream metadata, the manual pages, and the
# copyright file and changelog under share/doc/pinewink.  `cmake --build build/linux --target
# package` (or cpack in build/linux) writes PINEWINK_PACKAGE_DIR/pinewink_1.0_amd64.deb for /usr.
set(pinewink_private_dir lib/pinewink)
set(pinewink_packaging ${PROJECT_SOURCE_DIR}/packaging/linux)
set(pinewink_packaging_build ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS pinewink esplay RUNTIME DESTINATION ${pinewink_private_dir})
install(TARGETS elamp LIBRARY DESTINATION ${pinewink_private_dir})
# A stripped install (the package's) also drops what plain strip leaves: the compiler's
# identification in .comment and the .note section, which nothing reads at run time.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file $<TARGET_FILE_NAME:pinewink> $<TARGET_FILE_NAME:esplay> $<TARGET_FILE_NAME:elamp>)
      execute_process(
        COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${pinewink_private_dir}/\${file}\"
        RESULT_VARIABLE stripped)
      if(NOT stripped EQUAL 0)
        message(FATAL_ERROR \"Could not strip \${file}\")
      endif()
    endforeach()
  endif()")
foreach(program pinewink esplay)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK ../${pinewink_private_dir}/${program} \"\${bin}/${program}\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/${program} -> ../${pinewink_private_dir}/${program}\")")
endforeach()

install(FILES ${pinewink_packaging}/pinewink.desktop DESTINATION share/applications)
install(FILES ${pinewink_packaging}/example.pinewink.player.metainfo.xml DESTINATION share/metainfo)

set(icon_sizes 32 48 256)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
foreach(size ${icon_sizes})
  list(APPEND icon_files ${icon_dir}/pinewink-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND iconpng ${PROJECT_SOURCE_DIR}/art ${icon_dir} ${icon_sizes}
  DEPENDS iconpng ${PROJECT_SOURCE_DIR}/art/icon.txt ${PROJECT_SOURCE_DIR}/art/icon.palette
  COMMENT "Drawing the desktop icon"
  VERBATIM)
add_custom_target(pinewink_icons ALL DEPENDS ${icon_files})
foreach(size ${icon_sizes})
  install(FILES ${icon_dir}/pinewink-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME pinewink.png)
endforeach()

# The manual pages and the changelog go out compressed as Debian wants them: gzip at its best,
# without the name and time of the copy (-n), so that the same sources make the same package.
set(compressed_docs)
foreach(source man/pinewink.1 man/esplay.1 changelog)
  set(copy ${pinewink_packaging_build}/${source})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${pinewink_packaging}/${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${pinewink_packaging}/${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
  list(APPEND compressed_docs ${copy}.gz)
endforeach()
add_custom_target(pinewink_docs ALL DEPENDS ${compressed_docs})
install(FILES ${pinewink_packaging_build}/man/pinewink.1.gz ${pinewink_packaging_build}/man/esplay.1.gz
        DESTINATION share/man/man1)
install(FILES ${pinewink_packaging}/copyright ${pinewink_packaging_build}/changelog.gz
        DESTINATION share/doc/pinewink)
# The tags lintian gives the package that stay, each with its reason, where lintian reads them.
install(FILES ${pinewink_packaging}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME pinewink)

# The folder the .deb is written to; scripts/test and the linux cases that unpack the package
# use the default, a tree of one's own may give its own.
set(PINEWINK_PACKAGE_DIR ${PROJECT_SOURCE_DIR}/build/package CACHE PATH
    "Where cpack in the linux tree writes the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pinewink)
set(CPACK_PACKAGE_VENDOR "Pinewink Player")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "twinkling desktop tree that plays MP3 files")
set(CPACK_PACKAGE_DESCRIPTION
    "A shaped picture of a decorated tree that stands in the corner of the\n\
desktop above other windows and twinkles. It plays one MP3 file over and\n\
over, or every MP3 file of a folder in turn; esplay plays MP3 files from\n\
the command line through the same sound engine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PINEWINK_PACKAGE_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pinewink Player developers <pinewink@pinewink.example>")
# All rights to the programs are reserved (copyright): not free software, so not main.
set(CPACK_DEBIAN_PACKAGE_SECTION non-free/sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SUPPORT_SITE_ADDRESS}")
# The package has no maintainer scripts: it installs no library on the search path (the engine
# lies in the program's own folder), so nothing needs ldconfig, and a package with a postrm is
# kept by `apt-get remove` in state rc, waiting for a purge to run it.  CPack's own dependency
# scan (CPACK_DEBIAN_PACKAGE_SHLIBDEPS) would add both scripts with ldconfig for any shared
# object under /usr/lib, so cmake/DebianDepends.cmake runs dpkg-shlibdeps as cpack starts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PINEWINK_BINARIES_FILE ${pinewink_packaging_build}/binaries.cmake)
file(GENERATE OUTPUT ${CPACK_PINEWINK_BINARIES_FILE} CONTENT "
set(PINEWINK_BINARIES \"$<TARGET_FILE:pinewink>;$<TARGET_FILE:esplay>;$<TARGET_FILE:elamp>\")
set(PINEWINK_SHLIBDEPS_SCRATCH \"${pinewink_packaging_build}/shlibdeps\")
")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/DebianDepends.cmake)
include(CPack)

# The linux cases that unpack the package find it where cpack writes it.
if(TARGET linux_program_tests)
  target_compile_definitions(linux_program_tests PRIVATE
    PINEWINK_DEB="${PINEWINK_PACKAGE_DIR}/pinewink_${PROJECT_VERSION}_amd64.deb")
endif()
