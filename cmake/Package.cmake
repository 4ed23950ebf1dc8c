# What a player installs: the binary and its content (install rules in the top CMakeLists.txt),
# the desktop entry, icons in the sizes desktops ask for, AppStream metadata, a manual page and
# the package's own documents; `cpack -G DEB` turns them into primeval_<version>_<arch>.deb.

set(PRIMEVAL_APP_ID com.primevalsafari.Primeval)
set(PRIMEVAL_HOMEPAGE https://www.primevalsafari.com)
set(PRIMEVAL_MAINTAINER "The Primeval Safari developers <team@primevalsafari.com>")
set(package_dir ${CMAKE_SOURCE_DIR}/app/package)

install(FILES app/primeval.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES app/icon/primeval.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES app/icon/primeval.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
foreach(size 16 24 32 48 64 256)
  install(FILES app/icon/primeval_${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME primeval.png)
endforeach()
# The version comes from project(VERSION) alone: the metadata, manual page and changelog name it.
set(gz_dir ${CMAKE_BINARY_DIR}/package)
foreach(doc ${PRIMEVAL_APP_ID}.metainfo.xml primeval.6 changelog)
  configure_file(${package_dir}/${doc}.in ${gz_dir}/${doc} @ONLY)
endforeach()
install(FILES ${gz_dir}/${PRIMEVAL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants the manual page and the changelog compressed, without a time stamp (-n), so that
# two builds of the same sources give the same package.
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(doc primeval.6 changelog)
  add_custom_command(OUTPUT ${gz_dir}/${doc}.gz
                     COMMAND ${GZIP_PROGRAM} -9n -c ${gz_dir}/${doc} > ${gz_dir}/${doc}.gz
                     DEPENDS ${gz_dir}/${doc} VERBATIM)
  list(APPEND gz_files ${gz_dir}/${doc}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${gz_files})
install(FILES ${gz_dir}/primeval.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${gz_dir}/changelog.gz ${package_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME primeval)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Primeval Safari developers")
set(CPACK_PACKAGE_CONTACT ${PRIMEVAL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person hunting game with dinosaurs and wild animals")
set(CPACK_PACKAGE_DESCRIPTION
    "Primeval Safari is a first-person hunting game. Pick one of eight modes, a
level and a gun, and hunt dinosaurs and wild animals in five scenes: on foot,
from sniper posts or from a jeep that drives itself, with a scope, a
slow-motion bullet camera on the killing shot, coins, guns and skins to buy,
a login calendar and a spin wheel.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # primeval_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PRIMEVAL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # runtime libraries from the binary, by dpkg-shlibdeps
# The Chinese texts need a CJK font; the window needs a GL driver (Mesa's software one will do).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian keeps games' binaries in /usr/games; the content beside them stays in /usr/share, one
# folder up as from /usr/bin, so the game finds it the same way.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageGamesDir.cmake)
include(CPack)
