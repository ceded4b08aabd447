# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, under the GNU directory names (so
# CMAKE_INSTALL_PREFIX and DESTDIR are honoured): the program, its manual
# page, the bash completion, the sample site file and a commented settings
# file in the system's configuration directory (etc/drillsmith, /etc in the
# package), and the documents a Debian package carries in share/doc/drillsmith
# (README, copyright, changelog, example site and settings files). Also
# registers the test that builds the package and installs it into a
# temporary root.
include(GNUInstallDirs)

# Directories are created 0755 whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

find_program(DRILLSMITH_GZIP gzip REQUIRED)
set(DRILLSMITH_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/doc)

# The version's one home is project() above. The package's version comes
# from the top entry of debian/changelog, which must name the same version,
# and the manual page's header shows it beside that entry's date (never the
# day of the build, so the same sources give the same page).
set(DRILLSMITH_CHANGELOG ${CMAKE_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DRILLSMITH_CHANGELOG})
file(STRINGS ${DRILLSMITH_CHANGELOG} drillsmith_changelog_top LIMIT_COUNT 1)
string(REGEX REPLACE "^drillsmith \\(([^)]*)\\).*" "\\1" DRILLSMITH_CHANGELOG_VERSION
                     "${drillsmith_changelog_top}")
if(NOT DRILLSMITH_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
  message(WARNING "debian/changelog's top entry is version ${DRILLSMITH_CHANGELOG_VERSION}, "
                  "project() says ${PROJECT_VERSION}: give the changelog an entry for "
                  "${PROJECT_VERSION} (dch -v ${PROJECT_VERSION}) so that the package has the "
                  "program's version")
endif()
file(STRINGS ${DRILLSMITH_CHANGELOG} drillsmith_changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT drillsmith_changelog_trailer MATCHES
   "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog's top entry has no date: ${drillsmith_changelog_trailer}")
endif()
set(drillsmith_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND drillsmith_months ${CMAKE_MATCH_2} drillsmith_month)
math(EXPR drillsmith_month "${drillsmith_month} + 1")
if(drillsmith_month LESS 10)
  set(drillsmith_month 0${drillsmith_month})
endif()
set(drillsmith_day ${CMAKE_MATCH_1})
string(LENGTH ${drillsmith_day} drillsmith_day_digits)
if(drillsmith_day_digits EQUAL 1)
  set(drillsmith_day 0${drillsmith_day})
endif()
set(DRILLSMITH_RELEASE_DATE ${CMAKE_MATCH_3}-${drillsmith_month}-${drillsmith_day})
configure_file(${CMAKE_SOURCE_DIR}/doc/drillsmith.1.in ${DRILLSMITH_DOC_BUILD_DIR}/drillsmith.1
               @ONLY)

# The system-wide settings file: drillsmith.toml.example with every setting
# commented out (so it changes nothing until a line is taken in), under a
# header of its own in place of the example's first paragraph.
set(DRILLSMITH_EXAMPLE_SETTINGS ${CMAKE_SOURCE_DIR}/drillsmith.toml.example)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DRILLSMITH_EXAMPLE_SETTINGS})
file(READ ${DRILLSMITH_EXAMPLE_SETTINGS} drillsmith_settings)
string(FIND "${drillsmith_settings}" "\n#\n" drillsmith_first_paragraph)
if(drillsmith_first_paragraph GREATER_EQUAL 0)
  math(EXPR drillsmith_first_paragraph "${drillsmith_first_paragraph} + 3")
  string(SUBSTRING "${drillsmith_settings}" ${drillsmith_first_paragraph} -1 drillsmith_settings)
endif()
# Each line that is not a comment or empty gets "# " before it.
string(REGEX REPLACE "\n([^#\n])" "\n# \\1" drillsmith_settings "\n${drillsmith_settings}")
string(SUBSTRING "${drillsmith_settings}" 1 -1 drillsmith_settings)
file(WRITE ${CMAKE_BINARY_DIR}/etc/drillsmith.toml
     "# Drillsmith settings for every user of this system. The program reads the
# first drillsmith.toml it finds: in the directory it is started from, then
# in $XDG_CONFIG_HOME/drillsmith/ (~/.config/drillsmith/), then here. Every
# setting below is commented out, and the value shown is its default: take
# the \"# \" off a line and change the value to set it.
#
${drillsmith_settings}")

# gzip -n -9 leaves out the name and time stamp, so the same sources give the
# same bytes (Debian's rule for manual pages and changelogs).
function(drillsmith_gzip_file source output)
  get_filename_component(plain ${output} NAME_WLE)
  add_custom_command(
    OUTPUT ${DRILLSMITH_DOC_BUILD_DIR}/${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${DRILLSMITH_DOC_BUILD_DIR}/gz/${plain}
    COMMAND ${DRILLSMITH_GZIP} -n -9 -f ${DRILLSMITH_DOC_BUILD_DIR}/gz/${plain}
    COMMAND ${CMAKE_COMMAND} -E rename ${DRILLSMITH_DOC_BUILD_DIR}/gz/${plain}.gz
            ${DRILLSMITH_DOC_BUILD_DIR}/${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}"
    VERBATIM)
endfunction()
file(MAKE_DIRECTORY ${DRILLSMITH_DOC_BUILD_DIR}/gz)
drillsmith_gzip_file(${DRILLSMITH_DOC_BUILD_DIR}/drillsmith.1 drillsmith.1.gz)
# The package is built from the project's own sources (a native package), so
# it is changelog.gz, not changelog.Debian.gz.
drillsmith_gzip_file(${DRILLSMITH_CHANGELOG} changelog.gz)
add_custom_target(drillsmith_docs ALL
                  DEPENDS ${DRILLSMITH_DOC_BUILD_DIR}/drillsmith.1.gz
                          ${DRILLSMITH_DOC_BUILD_DIR}/changelog.gz)

# bash-completion loads a command's completion from its completions
# directory on first use. Its pkg-config file gives that directory as an
# absolute path under its own prefix; the same path is kept relative to ours
# so that CMAKE_INSTALL_PREFIX still decides where it lands.
set(DRILLSMITH_COMPLETIONS_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_get_variable(bash_completion_dir bash-completion completionsdir)
  pkg_get_variable(bash_completion_prefix bash-completion prefix)
  if(bash_completion_dir AND bash_completion_prefix)
    string(REGEX REPLACE "/+$" "" bash_completion_prefix "${bash_completion_prefix}")
    string(FIND "${bash_completion_dir}" "${bash_completion_prefix}/" at)
    if(at EQUAL 0)
      string(LENGTH "${bash_completion_prefix}/" skip)
      string(SUBSTRING "${bash_completion_dir}" ${skip} -1 DRILLSMITH_COMPLETIONS_DIR)
    endif()
  endif()
endif()

install(TARGETS drillsmith RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install also drops the compiler's .comment and .note sections,
# which strip without options keeps. (The package is stripped by debhelper.)
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/drillsmith\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()")
install(FILES ${DRILLSMITH_DOC_BUILD_DIR}/drillsmith.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/completion/drillsmith DESTINATION ${DRILLSMITH_COMPLETIONS_DIR})
# SYSCONFDIR is /etc in the package (debhelper passes it), etc under any
# other prefix.
install(FILES ${CMAKE_SOURCE_DIR}/CDE.DAT ${CMAKE_BINARY_DIR}/etc/drillsmith.toml
        DESTINATION ${CMAKE_INSTALL_SYSCONFDIR}/drillsmith)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/debian/copyright
              ${DRILLSMITH_DOC_BUILD_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/drillsmith.toml.example ${CMAKE_SOURCE_DIR}/CDE.DAT
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)

# Builds the .deb with dpkg-buildpackage (twice, to compare), checks it with
# hardening-check and lintian, unpacks it and a prefix install into
# temporary roots and runs what they hold. Needs dpkg-dev, debhelper,
# devscripts, lintian, groff, man-db and bash-completion (setup.sh --tests
# installs them); skipped only without dpkg-buildpackage.
add_test(NAME install_package
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh $<TARGET_FILE:drillsmith>
                 ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(install_package PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77
                     FIXTURES_SETUP drillsmith_package)
# The package's autopkgtest run by autopkgtest on this machine, on the
# package install_package built; it installs the package for a moment, so
# nothing runs beside it. Skipped where autopkgtest is not installed.
add_test(NAME install_autopkgtest
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/autopkgtest_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_autopkgtest PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE
                     FIXTURES_REQUIRED drillsmith_package)
