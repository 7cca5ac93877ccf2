# What `cmake --install` puts in place and the Debian package made of it:
# the two programs, the menu entry, the icon and the README, nothing else
# (the libraries, tests, benchmarks and fuzz targets have no install rules).
include(GNUInstallDirs)

set(zentar_programs zentar-cli)
if(TARGET zentar)
  list(PREPEND zentar_programs zentar)
endif()
install(TARGETS ${zentar_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(TARGET zentar)
  # The installed program finds its data folder from bin/: the menu entry
  # beside it tells it that it is installed (then the application folder is
  # the user's own), share/zentar/LANGUAGE holds the language files shipped.
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/zentar.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/zentar.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The bitmaps are zentar.svg drawn at their size (rsvg-convert -w N -h N).
  foreach(size 48 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${size}x${size}/zentar.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

# Debian package: cpack -G DEB in the build folder (./dev.sh package).
set(ZENTAR_PACKAGE_MAINTAINER "Zentar CF44K10 maintainers <zentar@tavrel.example>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME zentar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tavrel")
set(CPACK_PACKAGE_CONTACT "${ZENTAR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator of the CF44K10 EtherCAT slave / J1939 converter")
set(CPACK_PACKAGE_DESCRIPTION
    "Desktop configuration tool of the CF44K10 protocol converter, an EtherCAT slave
on one side and a J1939 (CAN) node on the other. It keeps a converter
configuration as a named project, edits its communication parameters,
EtherCAT variables and groups and J1939 frames, writes the EtherCAT slave
description (ESI) file, and compiles the two device images.
.
The package also holds zentar-cli, which checks and compiles projects and
writes ESI files without a screen, for use in scripts.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZENTAR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the programs link come from dpkg-shlibdeps; Qt's X11 platform
# plugin is loaded at run time, so no linked library names it.
if(TARGET zentar)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
