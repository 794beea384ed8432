# Install tree and Debian package of the game.
#   PREFIX/bin/nubra                            the game (PREFIX/games/nubra in the Debian package)
#   PREFIX/share/nubra/                         files it reads at run time (found from the executable)
#   PREFIX/share/nubra/screenshots/             the pictures the AppStream metadata shows, made by the game
#   PREFIX/share/applications, metainfo, icons  desktop integration
#   PREFIX/share/man/man6/nubra.6.gz            manual page
#   PREFIX/share/doc/nubra/copyright, changelog.gz
# (The build tree's mirror of share/nubra, build/data, is made by the top CMakeLists.txt.)
set(NUBRA_APP_ID example.nubra.Nubra)

# Icons are drawn by the game's own art code at build time, one file per size.
add_executable(nubra_icons ${CMAKE_SOURCE_DIR}/tools/write_icons.cpp)
target_link_libraries(nubra_icons PRIVATE nubra_game nubra_sdl)
set(NUBRA_ICON_FILES "")
foreach(size 48 128 256 512)
  list(APPEND NUBRA_ICON_FILES ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${NUBRA_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${NUBRA_ICON_FILES}
  COMMAND nubra_icons ${CMAKE_BINARY_DIR}/icons ${NUBRA_APP_ID}
  DEPENDS nubra_icons
  COMMENT "Drawing the icons")
add_custom_target(nubra_icon_files ALL DEPENDS ${NUBRA_ICON_FILES})

# The pictures of the metadata, by the game's own offscreen screenshot: an auto-played game a few
# moves in, in a wide and in a tall window (seeded, so every build draws the same).
set(NUBRA_SHOT_FILES "")
foreach(shot "wide;1280x720" "tall;540x960")
  list(GET shot 0 name)
  list(GET shot 1 size)
  set(png ${CMAKE_BINARY_DIR}/screenshots/nubra-${name}.png)
  list(APPEND NUBRA_SHOT_FILES ${png})
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/screenshots
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/screenshots/data-${name}
    # (a sanitizer build would fail the build on the system libraries' leaks, as test.sh says)
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:nubra> --autoplay --time-scale 10 --frames 400 --seed 3 --size ${size}
            --data-dir ${CMAKE_BINARY_DIR}/screenshots/data-${name} --screenshot ${png} > /dev/null
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/screenshots/data-${name}
    DEPENDS nubra
    COMMENT "Screenshot of the game (${size})")
endforeach()
add_custom_target(nubra_screenshots ALL DEPENDS ${NUBRA_SHOT_FILES})

# Manual page and changelog compressed as a distribution ships them (no name or time in the header,
# so the files are the same from build to build).
set(NUBRA_MAN_GZ ${CMAKE_BINARY_DIR}/doc/nubra.6.gz)
set(NUBRA_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${NUBRA_MAN_GZ} ${NUBRA_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/desktop/nubra.6 > ${NUBRA_MAN_GZ}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/desktop/changelog > ${NUBRA_CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/desktop/nubra.6 ${CMAKE_SOURCE_DIR}/desktop/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(nubra_docs ALL DEPENDS ${NUBRA_MAN_GZ} ${NUBRA_CHANGELOG_GZ})

# Debian keeps games in /usr/games: the package's build sets NUBRA_BINDIR=games (README, check-package.sh).
set(NUBRA_BINDIR bin CACHE STRING "Folder of the installed executable, below the prefix")
install(TARGETS nubra RUNTIME DESTINATION ${NUBRA_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/nubra)
install(FILES ${NUBRA_SHOT_FILES} DESTINATION share/nubra/screenshots)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${NUBRA_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${NUBRA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION share/icons)
install(FILES ${NUBRA_MAN_GZ} DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/copyright ${NUBRA_CHANGELOG_GZ} DESTINATION share/doc/nubra)

set(CPACK_PACKAGE_NAME nubra)
set(CPACK_PACKAGE_VENDOR "The Nubra developers")
set(CPACK_PACKAGE_CONTACT "The Nubra developers <dev@nubra.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "block puzzle on a nine by nine board")
set(CPACK_PACKAGE_DESCRIPTION "Drag pieces onto a nine by nine board of three by three squares; full rows,
columns and squares clear at once and score. Plays by mouse, touch or keyboard,
in a window of any shape or full screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is opened at run time (at the first web request), so the library scan does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-dejavu-core, libcurl4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
