# Installing the Linux desktop program, and its Debian package.
#
# `cmake --install build/linux --prefix PREFIX` puts the program and its engine side by side in
# PREFIX/lib/pinewink (the program loads the engine from the folder of its real executable),
# links PREFIX/bin/pinewink and PREFIX/bin/esplay to them, and adds the desktop entry and the
# icon at 32, 48 and 256 pixels made from the art.  `cmake --build build/linux --target package`
# (or cpack in build/linux) writes build/package/pinewink_1.0_amd64.deb for /usr.
set(pinewink_private_dir lib/pinewink)

install(TARGETS pinewink esplay RUNTIME DESTINATION ${pinewink_private_dir})
install(TARGETS elamp LIBRARY DESTINATION ${pinewink_private_dir})
foreach(program pinewink esplay)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK ../${pinewink_private_dir}/${program} \"\${bin}/${program}\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/${program} -> ../${pinewink_private_dir}/${program}\")")
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/pinewink.desktop DESTINATION share/applications)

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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pinewink)
set(CPACK_PACKAGE_VENDOR "Pinewink Player")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "twinkling desktop tree that plays MP3 files")
set(CPACK_PACKAGE_DESCRIPTION
    "A shaped picture of a decorated tree that stands in the corner of the desktop above other\n\
windows, twinkles, and plays one MP3 file over and over or every MP3 file of a folder in turn.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/build/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pinewink Player developers <pinewink@pinewink.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SUPPORT_SITE_ADDRESS}")
# The libraries the program and the engine link against, found by dpkg-shlibdeps; the sound
# server's simple API is opened at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpulse0")
include(CPack)
