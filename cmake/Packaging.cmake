# The Debian package: `cpack -G DEB` in the build folder makes kelvora_<version>_<arch>.deb
# of what `cmake --install` puts under /usr. The libraries come from dpkg-shlibdeps; the
# fonts the windows ask for and Qt's Japanese texts are named here, since nothing links
# them. Recommended beside them: what F1 hands the home page to (xdg-open), and Qt's
# Wayland plugin, for a desktop that offers no X server.
set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VENDOR Tarnwick)
set(CPACK_PACKAGE_CONTACT "Tarnwick <kelvora@tarnwick.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plain-text editor for Japanese text files, Japanese interface")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.tarnwick.example/)
# The lines below the summary, which CPack puts first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kelvora is a small desktop text editor for one user, with a Japanese user
interface. A main window holds any number of document windows; along its
bottom a buffer collects the lines and selections sent to it from the
documents. It opens and saves Shift_JIS, UTF-8, UTF-16, EUC-JP and
ISO-2022-JP files, each in its own encoding and line breaks, without losing a
byte, takes in dropped text, files and pictures, and searches and replaces
through a modeless dialog.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk, fonts-texgyre, fonts-comic-neue, fonts-urw-base35, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")

include(CPack)
