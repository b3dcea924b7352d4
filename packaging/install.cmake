# Installation as a desktop program, and the Debian package built from it by CPack.
#   cmake --install build --prefix ~/.local      (or /usr/local as root)
#   cd build && cpack -G DEB                     (then: apt-get install ./tarvello_1.1_amd64.deb)
# The program goes to games/, as Debian wants for a package of Section games; /usr/games and
# /usr/local/games are on Debian's default PATH.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(tarvello_id org.example.tarvello)

# The files that name the address for problem reports get it filled in here.
set(tarvello_pkg_dir ${CMAKE_BINARY_DIR}/packaging)
foreach(file ${tarvello_id}.metainfo.xml copyright changelog tarvello.6 tarvello-odds.6)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${file} ${tarvello_pkg_dir}/${file} @ONLY)
endforeach()

# The program links only system libraries: no run-time search path (Qt's project set-up gives
# it $ORIGIN/../lib, which costs a failed lookup in /usr/games and /usr/lib per library).
set_target_properties(tarvello PROPERTIES INSTALL_RPATH "")
install(TARGETS tarvello RUNTIME DESTINATION games)
# The command-line companion beside it.
install(TARGETS tarvello-odds RUNTIME DESTINATION games)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${tarvello_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tarvello_pkg_dir}/${tarvello_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons: the PNGs the build renders from app/images/icon.svg, and the SVG itself.
set(tarvello_icon_svg ${CMAKE_SOURCE_DIR}/app/images/icon.svg)
if(EXISTS ${tarvello_icon_svg})
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${tarvello_id}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${tarvello_icon_svg} RENAME ${tarvello_id}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The manual page and the changelog, compressed as Debian wants them (-n: no time stamp, so
# that the package is the same from one build to the next).
add_custom_command(
  OUTPUT ${tarvello_pkg_dir}/tarvello.6.gz ${tarvello_pkg_dir}/tarvello-odds.6.gz
         ${tarvello_pkg_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${tarvello_pkg_dir}
  COMMAND gzip -9n -c ${tarvello_pkg_dir}/tarvello.6 > ${tarvello_pkg_dir}/tarvello.6.gz
  COMMAND gzip -9n -c ${tarvello_pkg_dir}/tarvello-odds.6 > ${tarvello_pkg_dir}/tarvello-odds.6.gz
  COMMAND gzip -9n -c ${tarvello_pkg_dir}/changelog > ${tarvello_pkg_dir}/changelog.gz
  DEPENDS ${tarvello_pkg_dir}/tarvello.6 ${tarvello_pkg_dir}/tarvello-odds.6
          ${tarvello_pkg_dir}/changelog
  VERBATIM)
add_custom_target(tarvello_package_docs ALL
                  DEPENDS ${tarvello_pkg_dir}/tarvello.6.gz ${tarvello_pkg_dir}/tarvello-odds.6.gz
                          ${tarvello_pkg_dir}/changelog.gz)
install(FILES ${tarvello_pkg_dir}/tarvello.6.gz ${tarvello_pkg_dir}/tarvello-odds.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${tarvello_pkg_dir}/changelog.gz ${tarvello_pkg_dir}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvello)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvello)
set(CPACK_PACKAGE_VENDOR "The Tarvello developers")
set(CPACK_PACKAGE_CONTACT "The Tarvello developers <${TARVELLO_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fight out a single battle with battle cards")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvello fights out a single battle of a board game's battle-card system.
You play the attacker's cards from a drop-down list; the program plays the
defender by the game's fixed rules and dice, and a pursuit window turns the
end of the battle into each side's losses. The command-line companion
tarvello-odds gives a battle's chances by the same rules: the endings and
pursuit costs of a setup, and the exact chance of each card the attacker
may play in a position.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies are computed from the program by dpkg-shlibdeps; the font and the Wayland
# platform are added by hand, since no library of the program names them: without Liberation
# Serif the captions are drawn in a wider face and no longer fit, and without qt6-wayland the
# program runs on Wayland desktops only through their X11 server.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-wayland")
include(CPack)
