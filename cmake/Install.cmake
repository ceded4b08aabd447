# What `cmake --install` puts where, under the GNU directory names (so
# CMAKE_INSTALL_PREFIX and DESTDIR are honoured): the program, its manual
# page, the bash completion, and the documents a Debian package carries in
# share/doc/drillsmith (README, copyright, changelog, example site and
# settings files). Also registers the test that builds the package and
# installs it into a temporary root.
include(GNUInstallDirs)

# Directories are created 0755 whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

find_program(DRILLSMITH_GZIP gzip REQUIRED)
set(DRILLSMITH_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/doc)

# The changelog names the project's version, so it follows project(). The
# package is built from the project's own sources (a native package), so it
# is changelog.gz, not changelog.Debian.gz.
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${DRILLSMITH_DOC_BUILD_DIR}/changelog
               @ONLY)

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
drillsmith_gzip_file(${CMAKE_SOURCE_DIR}/doc/drillsmith.1 drillsmith.1.gz)
drillsmith_gzip_file(${DRILLSMITH_DOC_BUILD_DIR}/changelog changelog.gz)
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
# A stripped install (the package's) also drops the compiler's .comment and
# .note sections, which strip without options keeps.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/drillsmith\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()")
install(FILES ${DRILLSMITH_DOC_BUILD_DIR}/drillsmith.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/completion/drillsmith DESTINATION ${DRILLSMITH_COMPLETIONS_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/debian/copyright
              ${DRILLSMITH_DOC_BUILD_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/drillsmith.toml.example ${CMAKE_SOURCE_DIR}/CDE.DAT
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)

# Builds the .deb, unpacks it and a prefix install into temporary roots and
# runs what they hold. Needs dpkg-dev, lintian, groff and bash-completion.
add_test(NAME install_package
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh $<TARGET_FILE:drillsmith>
                 ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(install_package PROPERTIES TIMEOUT 300)
