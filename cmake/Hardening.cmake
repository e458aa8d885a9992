# The release build is hardened as Debian builds its packages: the compiler and linker flags that
# `dpkg-buildflags` gives with every hardening feature on (fortified calls, stack protector,
# read-only relocations bound at start, PIE). Debug, sanitizer, fuzzing and Windows builds keep
# their own flags. Included from the top-level CMakeLists.txt before any target.

if(WIN32 OR CMAKE_CROSSCOMPILING OR PRISM_SANITIZE OR PRISM_FUZZ OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  return()
endif()

find_program(PRISM_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT PRISM_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found (Debian package dpkg-dev): the program is built without hardening flags")
  return()
endif()

# Each variable as dpkg-buildflags gives it, for this source tree.
function(prism_dpkg_buildflags name out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${PRISM_DPKG_BUILDFLAGS} --get ${name}
                  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()
prism_dpkg_buildflags(CPPFLAGS PRISM_HARDENING_CPPFLAGS)
prism_dpkg_buildflags(CFLAGS PRISM_HARDENING_CFLAGS)
prism_dpkg_buildflags(CXXFLAGS PRISM_HARDENING_CXXFLAGS)
prism_dpkg_buildflags(LDFLAGS PRISM_HARDENING_LDFLAGS)

# Before the build type's own flags on the command line, so that its optimisation level holds.
string(APPEND CMAKE_C_FLAGS " ${PRISM_HARDENING_CPPFLAGS} ${PRISM_HARDENING_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${PRISM_HARDENING_CPPFLAGS} ${PRISM_HARDENING_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${PRISM_HARDENING_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${PRISM_HARDENING_LDFLAGS}")
# PIE, which Debian's compilers make by default, asked for in so many words.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
