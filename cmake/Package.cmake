# The Debian package that `make package` builds (prismhollow_<version>_amd64.deb): CPack's DEB
# generator packs what the install rules put under /usr, computes the library dependencies from the
# program with dpkg-shlibdeps, and cmake/DebianFiles.cmake adds what Debian asks of every package.
# Included from the top-level CMakeLists.txt.

if(WIN32)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME prismhollow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PRISM_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen animated kaleidoscope and screen saver")
set(CPACK_PACKAGE_DESCRIPTION "\
One hundred translucent, tinted discs travel across a single triangular
wedge; the wedge is repeated around the centre of the screen, every second
copy mirrored, and the whole figure turns slowly. The size, spin and colours
of the discs drift from one random setting to the next.
.
Started on its own it runs full screen, steered from the keyboard, until
Escape is pressed. It can also be chosen as the screen saver of xscreensaver
and of MATE's screen saver.")
# Packed as installed with DESTDIR, so that install rules see the final prefix /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver | swayidle")
# SDL draws a window's decorations with libdecor's plugin where the Wayland compositor does not.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-plugin-1-cairo")

set(PRISM_DEBIAN_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated/debian)
execute_process(COMMAND date -u -R -d "${PRISM_RELEASE_DATE} 12:00:00"
                OUTPUT_VARIABLE PRISM_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${PRISM_RESOURCES}/debian/changelog.in ${PRISM_DEBIAN_DIR}/changelog @ONLY)
configure_file(${PRISM_RESOURCES}/debian/copyright ${PRISM_DEBIAN_DIR}/copyright COPYONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianFiles.cmake)
set(CPACK_PRISM_DEBIAN_DIR ${PRISM_DEBIAN_DIR})

include(CPack)
