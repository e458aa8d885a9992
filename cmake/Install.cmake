# Installs Prismhollow as a desktop program: the executable, its menu entry, its icon in every
# hicolor size and its manual page. Included from the top-level CMakeLists.txt.

include(GNUInstallDirs)

set(PRISM_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/../resources)
set(PRISM_ICON_SIZES 16 22 24 32 48 64 128 256)

install(TARGETS prismhollow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry, icon theme and manual page are for freedesktop systems; on Windows the icon
# is inside the executable.
if(WIN32)
  return()
endif()

install(FILES ${PRISM_RESOURCES}/prismhollow.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

foreach(size IN LISTS PRISM_ICON_SIZES)
  install(FILES ${PRISM_RESOURCES}/icons/hicolor/${size}x${size}/apps/prismhollow.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

install(FILES ${PRISM_RESOURCES}/prismhollow.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
