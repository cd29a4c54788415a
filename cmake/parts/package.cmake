# cmake/parts/package.cmake -- the Debian package: `cpack -G DEB` in a build folder.
#
# One build installs two ways:
#   cmake --install build --prefix P   the portable game folder P/tresselin (top CMakeLists.txt)
#   cpack -G DEB                       the layout of a Debian game, install component "system",
#                                      which a plain `cmake --install` leaves out:
#     games/tresselin                         the launcher (dist/tresselin.sh): makes the player's
#                                             own game folder, then starts the program in it
#     lib/games/tresselin/tresselin           the program; data.dat beside it is a link
#     share/games/tresselin/                  data.dat, config.txt, bg/, mplayer/mpdata.dat
#     share/applications/tresselin.desktop
#     share/icons/hicolor/<N>x<N>/apps/tresselin.xpm
#     share/man/man6/tresselin.6.gz
# tests/package/test_package.sh builds, installs and plays the package.

set(PACKAGE_PROGRAM_DIR lib/games/tresselin)
set(PACKAGE_SHIPPED_DIR share/games/tresselin)
set(PACKAGE_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${PACKAGE_DIST_DIR})

# Manual pages are installed compressed; -n keeps the build's time out of the file.
find_program(GZIP_TOOL gzip REQUIRED)
add_custom_command(
    OUTPUT ${PACKAGE_DIST_DIR}/tresselin.6.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/tresselin.6 ${PACKAGE_DIST_DIR}/tresselin.6
    COMMAND ${GZIP_TOOL} -9 -n -f ${PACKAGE_DIST_DIR}/tresselin.6
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/tresselin.6
    COMMENT "Compressing the manual page"
    VERBATIM)
add_custom_target(manual_page ALL DEPENDS ${PACKAGE_DIST_DIR}/tresselin.6.gz)

# The program finds data.dat beside its own (resolved) path; the file itself is shared data.
# The link is relative, so it holds under any prefix.
file(CREATE_LINK ../../../${PACKAGE_SHIPPED_DIR}/data.dat ${PACKAGE_DIST_DIR}/data.dat SYMBOLIC)

install(TARGETS tresselin RUNTIME DESTINATION ${PACKAGE_PROGRAM_DIR}
        COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${PACKAGE_DIST_DIR}/data.dat DESTINATION ${PACKAGE_PROGRAM_DIR}
        COMPONENT system EXCLUDE_FROM_ALL)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/dist/tresselin.sh DESTINATION games RENAME tresselin
        COMPONENT system EXCLUDE_FROM_ALL)

install(FILES ${GAME_DIR}/data.dat ${GAME_DIR}/config.txt DESTINATION ${PACKAGE_SHIPPED_DIR}
        COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${GAME_DIR}/mplayer/mpdata.dat DESTINATION ${PACKAGE_SHIPPED_DIR}/mplayer
        COMPONENT system EXCLUDE_FROM_ALL)
# Only the pictures the build painted: a player who started the game in the build folder may
# have copied pictures of their own into its bg/, and those are not ours to ship.
if(EXISTS ${CMAKE_SOURCE_DIR}/assets/CMakeLists.txt)
  get_directory_property(package_pictures DIRECTORY ${CMAKE_SOURCE_DIR}/assets
                         DEFINITION BACKGROUND_FILES)
  if(package_pictures)
    install(FILES ${package_pictures} DESTINATION ${PACKAGE_SHIPPED_DIR}/bg
            COMPONENT system EXCLUDE_FROM_ALL)
  endif()
endif()

install(FILES ${CMAKE_SOURCE_DIR}/dist/tresselin.desktop DESTINATION share/applications
        COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${PACKAGE_DIST_DIR}/tresselin.6.gz DESTINATION share/man/man6
        COMPONENT system EXCLUDE_FROM_ALL)
# The icons come from their own generator; whichever sizes it made are shipped, looked up when
# installing so that a build without them still packages.
install(CODE "set(TRESSELIN_ICON_DIR \"${CMAKE_BINARY_DIR}/icons\")"
        COMPONENT system EXCLUDE_FROM_ALL)
install(CODE [[
  file(GLOB icons "${TRESSELIN_ICON_DIR}/tresselin-*.xpm")
  foreach(icon IN LISTS icons)
    if(icon MATCHES "-([0-9]+)\\.xpm$")
      file(INSTALL "${icon}" RENAME tresselin.xpm DESTINATION
           "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/${CMAKE_MATCH_1}x${CMAKE_MATCH_1}/apps")
    endif()
  endforeach()
]] COMPONENT system EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tresselin)
set(CPACK_PACKAGE_VERSION 0.62a)   # the version the title bar shows
set(CPACK_PACKAGE_CONTACT "Tresselin developers <tresselin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "FreeCell solitaire with a built-in MP3 player")
# dpkg shows the description as it is written: lines shorter than 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Deal numbered FreeCell games (the classic MS numbering or a Mersenne Twister),"
    "move cards with the mouse, watch runs travel as animated single-card moves,"
    "keep all-time statistics, pick a JPEG picture for the table and listen to your"
    "MP3s with the built-in player, SONGBAY, while you play. Each player's"
    "statistics, settings, pictures and playlist are kept in ~/.local/share/tresselin.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};tresselin;system;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Depends line comes from the libraries the program really links (dpkg-shlibdeps):
# liballegro4.4 (which also carries the ALSA sound module), libjpgalleg4.4, libmpg123-0,
# libsystemd0 (sd-bus, for the media keys).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

if(TRESSELIN_TESTS)
  enable_testing()
  # Builds its own Release folder, installs the package system-wide and removes it again:
  # root only (77 = skipped otherwise).
  add_test(NAME package_e2e
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/package/test_package.sh
                   ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/package_e2e)
  set_tests_properties(package_e2e PROPERTIES
                       LABELS e2e RUN_SERIAL TRUE SKIP_RETURN_CODE 77 TIMEOUT 2400)
endif()
