# The Debian package: `cpack -G DEB` in the build folder makes
# harvel_<version>_<arch>.deb from the install rules (programs, language
# tables, pictures, examples, desktop entry, project file type, icons).
# dpkg-shlibdeps (package dpkg-dev) declares the libraries the programs link
# (Qt 6, libjpeg, the C++ run time); the fonts that draw the Chinese, Japanese,
# Korean and Thai texts and Qt's own translations of its dialogs are
# recommended. The desktop's file triggers update the MIME and desktop
# databases and the icon cache on installation.

set(CPACK_PACKAGE_NAME harvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Harvel")
set(CPACK_PACKAGE_CONTACT "Harvel developers <developers@harvel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "servo motor and drive sizing for one machine axis")
# The long description, one line of the control file per line here.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Harvel sizes a servo motor and its drive for one machine axis: ball screw,"
       "rack and pinion, roll feed, rotary table, wheel cart, conveyor or vertical"
       "lift axis. It derives the motion profile, the load inertia and torque,"
       "screens a catalogue of servo motors and lists the matches with their"
       "margins, a calculation text, charts and a text or PDF report. An inertia"
       "calculator derives component inertias from shape, size and material."
       "The window and the command line program harvel-cli speak eight languages.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Latin and Greek text (ρ, π, Δ) and the unit signs are drawn with DejaVu,
# whatever fonts the desktop has.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-thai-tlwg, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "poppler-utils")

include(CPack)
