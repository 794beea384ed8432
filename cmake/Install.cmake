# Install tree and Debian package of the game.
#   PREFIX/bin/nubra                            the game
#   PREFIX/share/nubra/                         files it reads at run time (found from the executable)
#   PREFIX/share/applications, metainfo, icons  desktop integration
#   PREFIX/share/man/man6/nubra.6               manual page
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

install(TARGETS nubra RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/nubra)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${NUBRA_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${NUBRA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION share/icons)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/nubra.6 DESTINATION share/man/man6)

set(CPACK_PACKAGE_NAME nubra)
set(CPACK_PACKAGE_VENDOR "The Nubra developers")
set(CPACK_PACKAGE_CONTACT "The Nubra developers <dev@nubra.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "block puzzle on a nine by nine board")
set(CPACK_PACKAGE_DESCRIPTION "Drag pieces onto a nine by nine board of three by three squares; full rows, columns and squares clear and score.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is opened at run time (at the first web request), so the library scan does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-dejavu-core, libcurl4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
