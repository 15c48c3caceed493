# Installation and the Debian package (scripts/package runs cpack on a release build).
#
# The executables install themselves to bin/ from their own folders; this file adds what a
# machine needs beside them (the user service, the menu entry and its icon, the documents and
# licences) and describes the package. Installed paths are relative to the packaging prefix,
# /usr in the package.
include(GNUInstallDirs)

set(HALVANE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/halvane)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/halvane.service DESTINATION lib/systemd/user)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/halvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/halvane-logo.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps RENAME halvane.svg)

# The installers' documentation and every licence: the project's own at the top of the tree (when
# there is one) and the icon set's.
file(GLOB HALVANE_LICENCE_FILES LIST_DIRECTORIES false CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/LICENSE* ${PROJECT_SOURCE_DIR}/LICENCE* ${PROJECT_SOURCE_DIR}/COPYING*)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${HALVANE_LICENCE_FILES}
              ${PROJECT_SOURCE_DIR}/assets/LICENSE-mdi-svg.txt
        DESTINATION ${HALVANE_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME halvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Halvane")
set(CPACK_PACKAGE_CONTACT "Halvane Panel developers <panel@halvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "A full-screen touch panel for home-automation bus installations. It talks to
the installation through a bus gateway over TCP, switches it with the buttons of a project and
shows their live state, follows a thermostat, and shows a picture or a web page. The package holds
the panel (halvane), the installers' tool (halvanectl), a bus simulator and a fake audio player for
trials, a systemd user service and a menu entry.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)

# halvane_<version>_<arch>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the executables link (dpkg-shlibdeps). Through them come the plugins
# and helpers their Debian packages carry: the xcb and offscreen platforms (libqt6gui6), Qt's SVG
# image and icon plugins (libqt6svg6) and Chromium's helper process for the web view
# (libqt6webenginecore6-bin, named by Qt WebEngine's own shlibs). The one plugin nothing links is
# the Wayland platform, which the kiosk compositor needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland")
# Opening documents and web addresses from buttons (xdg-open), and a font for the captions.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cage")

include(CPack)
