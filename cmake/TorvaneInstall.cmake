# What `cmake --install` puts under the prefix, in three components: "game" (the program, its data,
# desktop entry, icons, metainfo and documents; what the .deb holds), "fonts" (the bundled DejaVu
# fonts, which the .deb takes from fonts-dejavu-core instead) and "development" (the framework's
# library, headers and package config, for find_package(Torvane)). Games lie where Debian puts
# them: the program in games/, its data in share/games/torvane/.
include(CMakePackageConfigHelpers)

set(TORVANE_APP_ID org.torvane.Torvane)
set(TORVANE_BINARY_DESTINATION games)
set(TORVANE_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/games/torvane)
set(TORVANE_ICON_SIZES 16 32 48 64 128 256)

if(TORVANE_BUILD_GAME)
  # The installed game finds its data from where its executable lies, wherever the prefix is.
  file(RELATIVE_PATH data_from_binary /prefix/${TORVANE_BINARY_DESTINATION} /prefix/${TORVANE_DATA_DESTINATION})
  target_compile_definitions(torvane_app PRIVATE TORVANE_DATA_FROM_BINARY="${data_from_binary}")

  install(TARGETS torvane RUNTIME DESTINATION ${TORVANE_BINARY_DESTINATION} COMPONENT game)
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/assets/ DESTINATION ${TORVANE_DATA_DESTINATION}/assets COMPONENT game
          PATTERN Fonts EXCLUDE)
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/assets/Fonts DESTINATION ${TORVANE_DATA_DESTINATION}/assets
          COMPONENT fonts)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/config/settings.default.txt
          DESTINATION ${TORVANE_DATA_DESTINATION}/config COMPONENT game)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${TORVANE_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${TORVANE_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
  foreach(size ${TORVANE_ICON_SIZES})
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/assets/Icons/torvane-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TORVANE_APP_ID}.png COMPONENT game)
  endforeach()
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/torvane COMPONENT game)
endif()

install(TARGETS torvane_framework EXPORT TorvaneTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
foreach(layer ${TORVANE_FRAMEWORK_LAYERS})
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/src/${layer}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/torvane/${layer}
          COMPONENT development FILES_MATCHING PATTERN "*.hpp")
endforeach()
set(TORVANE_CONFIG_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Torvane)
install(EXPORT TorvaneTargets NAMESPACE Torvane:: DESTINATION ${TORVANE_CONFIG_DESTINATION} COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/TorvaneConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/TorvaneConfig.cmake
                              INSTALL_DESTINATION ${TORVANE_CONFIG_DESTINATION})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TorvaneConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TorvaneConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/TorvaneConfigVersion.cmake
        DESTINATION ${TORVANE_CONFIG_DESTINATION} COMPONENT development)

# `cpack -G DEB` in the build folder: the game alone, its dependencies read from the libraries
# it links (dpkg-shlibdeps) plus the fonts it reads from fonts-dejavu-core. cmake/TorvaneDebian.cmake
# adds what Debian asks of a package and only a package needs: the copyright file, the Debian
# changelog, the manual page made by help2man and the lintian overrides.
set(CPACK_PACKAGE_NAME torvane)
set(CPACK_PACKAGE_VENDOR "The Torvane developers")
set(CPACK_PACKAGE_CONTACT "The Torvane developers <torvane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Local-multiplayer top-down arena game for one to four players")
# CPack indents each line of the long description for the control file.
set(CPACK_PACKAGE_DESCRIPTION "Players steer with the keyboard or a gamepad and dash; spawners fire
volleys of bullets in nine patterns; a bullet knocks a player out; players
score for surviving.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# One package of the "game" component alone.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_CURRENT_BINARY_DIR};Torvane;game;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first packaging of this version: a Debian revision, and so changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_STRIP_FILES ON)
set(CPACK_TORVANE_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
set(CPACK_TORVANE_BINARY ${TORVANE_BINARY_DESTINATION}/torvane)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/TorvaneDebian.cmake)
include(CPack)
