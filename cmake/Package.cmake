# The Debian package, built by `cpack -G DEB` in the build directory:
# drillsmith_<version>_<arch>.deb holding what cmake/Install.cmake installs,
# under /usr, with the binary stripped. Its dependencies are the shared
# libraries the binary links (found by dpkg-shlibdeps) and the font the PDF
# pages load when they are printed.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drillsmith)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Drillsmith project")
set(CPACK_PACKAGE_CONTACT "Drillsmith maintainers <maintainers@drillsmith.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic practice worksheets for the classroom")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by name when a PDF page is drawn, so no linker sees it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# lp, the default command of the print queue destination.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The summary line above comes first; this is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Drillsmith is a full-screen terminal program for teachers that makes
arithmetic practice worksheets: whole numbers, integers, decimals or
fractions; addition, subtraction, multiplication or division; the size of
the numbers and how many problems. It draws the problems at random, prints
each worksheet under the school's banner with a sheet number for the pupil,
and shows the matching answer key on the screen.

Worksheets print as PDF files, as a line printer's text stream, to a print
queue or to a printer device. The make command prints whole class sets
of different sheets, with their answer keys, from a script.")

include(CPack)
