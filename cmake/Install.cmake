# What `cmake --install` puts under its prefix, and the Debian package made
# of it (`cpack -G DEB`, `make package`).
#
# The installed tree has the shape of the build tree: the program finds its
# forms at <bin>/../lib/almanor/forms and its layouts at
# <bin>/../share/almanor/layouts, so a prefix can be moved as a whole. The
# shared libraries are the program's own and lie beside the forms, found
# through RPATHs relative to each file.

set(ALMANOR_FORM_INSTALL_DIR lib/almanor/forms)
set(ALMANOR_LIBRARY_INSTALL_DIR lib/almanor)
set(ALMANOR_SHARE_INSTALL_DIR share/almanor)

set_target_properties(almanor PROPERTIES INSTALL_RPATH "$ORIGIN/../${ALMANOR_LIBRARY_INSTALL_DIR}")
set_target_properties(almanor_core almanor_table almanor_formengine almanor_report almanor_desktop PROPERTIES INSTALL_RPATH "$ORIGIN")
set(_almanor_forms alm_form diary_form chore_form card_form eow_form almrep_form)
set_target_properties(${_almanor_forms} PROPERTIES INSTALL_RPATH "$ORIGIN/..")

install(TARGETS almanor RUNTIME DESTINATION bin)
install(TARGETS almanor_core almanor_table almanor_formengine almanor_report almanor_desktop
  LIBRARY DESTINATION ${ALMANOR_LIBRARY_INSTALL_DIR})
install(TARGETS ${_almanor_forms} LIBRARY DESTINATION ${ALMANOR_FORM_INSTALL_DIR})
install(DIRECTORY ${ALMANOR_LAYOUT_OUTPUT_DIR}/ DESTINATION ${ALMANOR_SHARE_INSTALL_DIR}/layouts
  FILES_MATCHING PATTERN "*.layout")

# The desktop entry, the icon and the metainfo are named after ALMANOR_APP_ID.
set(_almanor_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(_almanor_generated ${PROJECT_BINARY_DIR}/packaging)
configure_file(${_almanor_packaging}/almanor.desktop.in
  ${_almanor_generated}/${ALMANOR_APP_ID}.desktop @ONLY)
configure_file(${_almanor_packaging}/almanor.metainfo.xml.in
  ${_almanor_generated}/${ALMANOR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_almanor_generated}/${ALMANOR_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${_almanor_generated}/${ALMANOR_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_almanor_packaging}/almanor.svg DESTINATION share/icons/hicolor/scalable/apps
  RENAME ${ALMANOR_APP_ID}.svg)
install(FILES ${_almanor_packaging}/almanor.1 DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/almanor)

# The Debian package: its dependencies are those of the installed binaries,
# as dpkg-shlibdeps finds them (Debian's Qt 6 and SQLite libraries).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME almanor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# PLACEHOLDER: the maintainers' name and address, to be filled in.
set(CPACK_PACKAGE_CONTACT "Almanor maintainers <almanor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop planner: a week of appointments beside a to-do list")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Almanor is a desktop planner for one person: a week at a time beside a\n"
  "to-do list, with appointments, to-do items and address cards edited in\n"
  "their own windows, a week-ending date picker and printable reports.\n"
  "The data lives in SQLite files in the user's data folder.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the SVG support (the buttons' icons) as a plug-in, which no binary
# links: named here, beside what dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# The keyring library reaches the Secret Service through libsecret, which it
# loads when first asked, and a keyring must be running for the sync to keep
# its password.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsecret-1-0, gnome-keyring | kwalletmanager")
set(CPACK_STRIP_FILES ON)
include(CPack)
