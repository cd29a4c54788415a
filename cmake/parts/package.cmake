# SPDX-License-Identifier: MIT
# cmake/parts/package.cmake -- the layout of the Debian package (debian/, dpkg-buildpackage).
#
# One build installs two ways:
#   cmake --install build --prefix P   the portable game folder P/tresselin (top CMakeLists.txt)
#   cmake --install build --component system --prefix /usr
#                                      the layout of a Debian game, which a plain
#                                      `cmake --install` leaves out (debian/rules asks for it):
#     games/tresselin                         the launcher (dist/tresselin.sh): makes the player's
#                                             own game folder, then starts the program in it
#     lib/games/tresselin/tresselin           the program; data.dat beside it is a link
#     share/games/tresselin/                  data.dat, config.txt, bg/, mplayer/mpdata.dat
#     share/applications/tresselin.desktop
#     share/icons/hicolor/<N>x<N>/apps/tresselin.png
#     share/metainfo/org.example.tresselin.metainfo.xml
#     share/man/man6/tresselin.6.gz
# tests/package/test_package.sh builds the package, checks it and installs and plays it.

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
install(FILES ${CMAKE_SOURCE_DIR}/dist/org.example.tresselin.metainfo.xml DESTINATION share/metainfo
        COMPONENT system EXCLUDE_FROM_ALL)
# The icons are painted by the asset generator, one PNG for each size of the hicolor theme.
if(EXISTS ${CMAKE_SOURCE_DIR}/assets/CMakeLists.txt)
  get_directory_property(package_icons DIRECTORY ${CMAKE_SOURCE_DIR}/assets DEFINITION ICON_FILES)
  foreach(icon IN LISTS package_icons)
    if(icon MATCHES "-([0-9]+)\\.png$")
      install(FILES ${icon} RENAME tresselin.png
              DESTINATION share/icons/hicolor/${CMAKE_MATCH_1}x${CMAKE_MATCH_1}/apps
              COMPONENT system EXCLUDE_FROM_ALL)
    endif()
  endforeach()
endif()

if(TRESSELIN_TESTS)
  enable_testing()
  # Builds the package from a copy of the tree, installs it system-wide and removes it again:
  # root only (77 = skipped otherwise).
  add_test(NAME package_e2e
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/package/test_package.sh
                   ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/package_e2e)
  set_tests_properties(package_e2e PROPERTIES
                       LABELS e2e RUN_SERIAL TRUE SKIP_RETURN_CODE 77 TIMEOUT 2400)
endif()
