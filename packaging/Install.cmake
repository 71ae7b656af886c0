# Install rules and the Debian package (CPack). An installed game is
#   bin/fernclaw
#   share/fernclaw/                      the content (read relative to the binary)
#   share/applications/fernclaw.desktop  the menu entry
#   share/icons/hicolor/NxN/apps/fernclaw.png   from the first dinosaur's portrait
#   share/doc/fernclaw/copyright         what is bundled and under which licence
# The saves are never part of it: they live in the player's data directory.

# The icons, scaled from the portrait at build time.
set(FERNCLAW_ICON_SIZES 32 48 64 128 256)
set(FERNCLAW_ICON_PORTRAIT ${CMAKE_SOURCE_DIR}/content/sprites/portraits/Dinos/Raptor.png)
set(FERNCLAW_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_executable(fernclaw_icons ${CMAKE_SOURCE_DIR}/packaging/MakeIcons.cpp)
target_link_libraries(fernclaw_icons PRIVATE PkgConfig::STB)
set(icon_files)
foreach(size ${FERNCLAW_ICON_SIZES})
  list(APPEND icon_files ${FERNCLAW_ICON_DIR}/${size}x${size}/fernclaw.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND fernclaw_icons ${FERNCLAW_ICON_PORTRAIT} ${FERNCLAW_ICON_DIR} ${FERNCLAW_ICON_SIZES}
  DEPENDS fernclaw_icons ${FERNCLAW_ICON_PORTRAIT}
  COMMENT "Desktop icons from the portrait")
add_custom_target(fernclaw_desktop_icons ALL DEPENDS ${icon_files})

install(TARGETS fernclaw RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${FERNCLAW_INSTALL_CONTENT_DIR}
  PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fernclaw.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${FERNCLAW_ICON_SIZES})
  install(FILES ${FERNCLAW_ICON_DIR}/${size}x${size}/fernclaw.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: scripts/package configures with CMAKE_INSTALL_PREFIX=/usr
# and runs cpack. The libraries the binary links become dependencies by their
# Debian names (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fernclaw)
set(CPACK_PACKAGE_VENDOR "the Fernclaw developers")
set(CPACK_PACKAGE_CONTACT "the Fernclaw developers <fernclaw@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action game: a dinosaur fighting through 49 quests")
set(CPACK_PACKAGE_DESCRIPTION
  "Fernclaw is a single-player 3D action game. You are one dinosaur fighting through 49 quests; between quests a menu offers a roster of dinosaurs to unlock and upgrade, daily tasks, a reward calendar and a profile.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fonts and a GL driver; the game runs without them (a built-in
# font, headless), so they are recommended rather than required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, libgl1-mesa-dri")
include(CPack)
