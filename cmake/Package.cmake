# SPDX-License-Identifier: MIT
# The Debian package is built by dpkg-buildpackage from debian/ (see
# scripts/package.sh): debhelper configures this project with its own
# flags, builds it and installs it into the package's tree as
# cmake/Install.cmake says.
#
# The tests are built with the program unless DRILLSMITH_BUILD_TESTS is
# OFF, as debian/rules sets it for a build that runs no tests
# (DEB_BUILD_OPTIONS=nocheck): they take longer to compile than the program.
option(DRILLSMITH_BUILD_TESTS "Build the tests and benchmarks with the program" ON)
if(NOT DRILLSMITH_BUILD_TESTS)
  foreach(target drillsmith_tests drillsmith_test_support drillsmith_bench)
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    endif()
  endforeach()
endif()

# Some tests find their files from __FILE__. Debian's flags map the source
# directory to "." in every file name the compiler records (which keeps the
# build directory out of the package); the tests, which are not packaged,
# map it back to itself, the last map given being the one that counts.
foreach(target drillsmith_tests drillsmith_test_support)
  target_compile_options(${target} PRIVATE -ffile-prefix-map=${CMAKE_SOURCE_DIR}=${CMAKE_SOURCE_DIR})
endforeach()
