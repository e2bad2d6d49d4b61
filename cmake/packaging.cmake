# Installation and the Debian package (cmake --build build --target package).
#
# Installed layout (prefix /usr):
#   bin/kt40815, bin/ktconf
#   lib/<triplet>/kt40815/kt_http_module.so  HTTP client kt40815 loads for the version check
#   lib/<triplet>/kt40815/kt_svg_module.so   SVG paint device for the data map's SVG pictures
#   lib/<triplet>/kt40815/kt_bus_module.so   Qt SerialBus backend for listening to a CAN bus
#   lib/<triplet>/kt40815/kt_paint_module.so QtGui drawing and PDF layout for ktconf
#   share/kt40815/LANGUAGE/        language files and flags
#   share/kt40815/examples/        example configurations
#   share/applications/, share/metainfo/, share/icons/hicolor/  menu entry
#   share/man/man1/                manual pages made by help2man
#   share/doc/kt40815/             copyright and changelog

set(KT_PACKAGE_ID example.zelkor.kt40815)
set(KT_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(KT_PACKAGE_BUILD_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${KT_PACKAGE_BUILD_DIR})

install(TARGETS kt40815 ktconf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where Program_Module_Path() looks in installed use (KT_INSTALL_FULL_MODULEDIR).
# Not directly in /usr/lib or /usr/lib/<triplet>: no folder the dynamic
# linker searches, so the package needs no ldconfig call (CPack adds one to
# the maintainer scripts for any shared object one level below /usr/lib,
# which lintian reports as maintscript-calls-ldconfig).
install(TARGETS kt_http_module kt_svg_module kt_bus_module kt_paint_module LIBRARY DESTINATION ${KT_INSTALL_MODULEDIR})
# Shipped programs resolve every symbol at start and get a read-only
# relocation table (full RELRO, as Debian's hardening=+all links). The
# start-up benchmark's program is linked the same way, so it pays what
# kt40815 pays for it at start.
foreach(program kt40815 ktconf startup_program)
  if(TARGET ${program})
    target_link_options(${program} PRIVATE LINKER:-z,relro LINKER:-z,now)
  endif()
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/LANGUAGE/ DESTINATION ${KT_INSTALL_PKGDATADIR}/LANGUAGE
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${KT_INSTALL_PKGDATADIR}/examples
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Menu entry and software-centre description.
install(FILES ${KT_PACKAGING_DIR}/${KT_PACKAGE_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${KT_PACKAGING_DIR}/${KT_PACKAGE_ID}.metainfo.xml.in
               ${KT_PACKAGE_BUILD_DIR}/${KT_PACKAGE_ID}.metainfo.xml @ONLY)
install(FILES ${KT_PACKAGE_BUILD_DIR}/${KT_PACKAGE_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: the product picture as it is, plus PNGs drawn from it at build time.
set(KT_PRODUCT_SVG ${CMAKE_SOURCE_DIR}/resources/icons/product.svg)
install(FILES ${KT_PRODUCT_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME kt40815.svg)
# kt_render_icon comes from resources/button_pictures.cmake.
set(KT_ICON_FILES)
foreach(size 48 128 256)
  set(png ${KT_PACKAGE_BUILD_DIR}/icons/${size}x${size}/kt40815.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KT_PACKAGE_BUILD_DIR}/icons/${size}x${size}
    COMMAND kt_render_icon ${KT_PRODUCT_SVG} ${size} ${png}
    DEPENDS kt_render_icon ${KT_PRODUCT_SVG}
    COMMENT "Drawing the ${size}x${size} icon" VERBATIM)
  list(APPEND KT_ICON_FILES ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Documentation files every Debian package carries, compressed the way
# Debian wants them (gzip -9n: no name, no time stamp).
set(KT_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kt40815)
install(FILES ${KT_PACKAGING_DIR}/copyright DESTINATION ${KT_DOC_DIR})
set(KT_PACKAGE_FILES ${KT_ICON_FILES} ${KT_PACKAGE_BUILD_DIR}/changelog.gz)
configure_file(${KT_PACKAGING_DIR}/changelog.in ${KT_PACKAGE_BUILD_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${KT_PACKAGE_BUILD_DIR}/changelog.gz
  COMMAND sh -c "gzip -9n < '${KT_PACKAGE_BUILD_DIR}/changelog' > '${KT_PACKAGE_BUILD_DIR}/changelog.gz'"
  DEPENDS ${KT_PACKAGE_BUILD_DIR}/changelog VERBATIM)
install(FILES ${KT_PACKAGE_BUILD_DIR}/changelog.gz DESTINATION ${KT_DOC_DIR})

# Manual pages from the programs' own --help and --version.
find_program(KT_HELP2MAN help2man)
if(KT_HELP2MAN)
  foreach(program kt40815 ktconf)
    set(page ${KT_PACKAGE_BUILD_DIR}/man/${program}.1)
    if(program STREQUAL "kt40815")
      set(what "configure the KT40815 EtherNet/IP / J1939 converter")
    else()
      set(what "check, compile and inspect KT40815 configurations")
    endif()
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KT_PACKAGE_BUILD_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              ${KT_HELP2MAN} --no-info --no-discard-stderr --section=1 --name=${what}
              --output=${page} $<TARGET_FILE:${program}>
      COMMAND sh -c "gzip -9n < '${page}' > '${page}.gz'"
      DEPENDS ${program} VERBATIM)
    list(APPEND KT_PACKAGE_FILES ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
else()
  message(WARNING "help2man not found: the package will have no manual pages (scripts/install-deps.sh installs it)")
endif()
add_custom_target(kt_package_files ALL DEPENDS ${KT_PACKAGE_FILES})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kt40815)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zelkor")
set(CPACK_PACKAGE_CONTACT "Zelkor KT40815 support <support@zelkor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for the KT40815 EtherNet/IP / J1939 converter")
# The extended description; CPack puts the summary above it as the synopsis
# and indents every line, making an empty line the paragraph break " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"KT40815 keeps named configurations of the EtherNet/IP <-> J1939 (CAN)
protocol converter, sets the communication parameters of both sides,
defines which J1939 frames the converter receives and transmits and where
their bytes go in the EtherNet/IP input and output arrays, and compiles
that into the images the converter loads.

The package holds the windowed program kt40815 and the command-line tool
ktconf, which checks and compiles configurations without windows.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.zelkor.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The buttons' pictures are drawn at build time, but pictures at other sizes
# (the About window's, the replay's play and pause) are drawn from the SVG
# by Qt's SVG plugins at run time; dpkg-shlibdeps cannot see a plugin, so
# its package is named here. It finds QtNetwork through kt_http_module.so and
# QtSvg through kt_svg_module.so. The same holds for the CAN plugins
# (socketcan, peakcan, tinycan, virtualcan) that kt_bus_module.so opens:
# Debian 12 ships them in libqt6serialbus6 itself (there is no Qt 6 plugins
# package), so that package is named too.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libqt6serialbus6")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(WARNING "CMAKE_INSTALL_PREFIX is ${CMAKE_INSTALL_PREFIX}: a Debian package should use /usr")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/;/\\\\.git/")
include(CPack)
