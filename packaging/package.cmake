# make package: a Debian package of the installed tree, rizuvor_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rizuvor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Rizuvor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "remove metadata from JPEG and GIF files")
set(CPACK_PACKAGE_DESCRIPTION
    "Rizuvor takes out of JPEG and GIF files the bytes that are not the picture:\n\
EXIF, XMP, ICC profiles and other APPn segments, comments, application\n\
extensions, stray and trailing bytes, losslessly and without touching the\n\
image data. It comes as a Qt window, rizuvor, and as a command-line\n\
program on the same engine, rizuvor-cli.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Where Debian looks for a package's licence.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(RIZUVOR_CONTACT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Rizuvor developers <${RIZUVOR_CONTACT}>")
else()
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Rizuvor developers")
endif()
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${RIZUVOR_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs in Russian.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libnotify-bin")

include(CPack)
