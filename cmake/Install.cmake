# Installs Prismhollow as a desktop program and screen saver: the executable, its menu entry and
# AppStream description, its icon in every hicolor size, its manual pages, for xscreensaver its
# description, its place among the daemon's hacks and the command that adds it to a user's list,
# and its entry among MATE's screen savers. Included from the top-level CMakeLists.txt.

include(GNUInstallDirs)

set(PRISM_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/../resources)
set(PRISM_ICON_SIZES 16 22 24 32 48 64 128 256)

install(TARGETS prismhollow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(PRISM_GENERATED ${CMAKE_CURRENT_BINARY_DIR}/generated)
if(WIN32)
  # The same program under the name Windows gives screen savers.
  install(FILES $<TARGET_FILE_DIR:prismhollow>/prismhollow.scr DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The menu entry, icon theme and manual page are for freedesktop systems; on Windows the icon
# is inside the executable.
if(WIN32)
  return()
endif()

install(FILES ${PRISM_RESOURCES}/prismhollow.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# AppStream's description of the program behind that entry, for software centres.
set(PRISM_APPSTREAM_ID io.github.prismhollow.Prismhollow)
configure_file(${PRISM_RESOURCES}/${PRISM_APPSTREAM_ID}.metainfo.xml.in
               ${PRISM_GENERATED}/${PRISM_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${PRISM_GENERATED}/${PRISM_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size IN LISTS PRISM_ICON_SIZES)
  install(FILES ${PRISM_RESOURCES}/icons/hicolor/${size}x${size}/apps/prismhollow.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

foreach(page prismhollow.6 prismhollow-add-to-xscreensaver.6)
  configure_file(${PRISM_RESOURCES}/${page}.in ${PRISM_GENERATED}/${page} @ONLY)
  install(FILES ${PRISM_GENERATED}/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()

# The X11 screen-saver daemon lists the hacks it finds described in its config folder and runs
# them from its hack folder, where a relative link leads to the one installed program.
install(FILES ${PRISM_RESOURCES}/prismhollow.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
file(RELATIVE_PATH PRISM_HACK_TARGET /prefix/${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver
     /prefix/${CMAKE_INSTALL_BINDIR}/prismhollow)
install(CODE "
  set(hack_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver\")
  file(MAKE_DIRECTORY \"\${hack_dir}\")
  message(STATUS \"Installing: \${hack_dir}/prismhollow\")
  file(CREATE_LINK ${PRISM_HACK_TARGET} \"\${hack_dir}/prismhollow\" SYMBOLIC)
")
# xscreensaver lists only what its user's list (or the system's) names: this command adds
# Prismhollow to the user's ~/.xscreensaver.
install(PROGRAMS ${PRISM_RESOURCES}/prismhollow-add-to-xscreensaver DESTINATION ${CMAKE_INSTALL_BINDIR})

# MATE's screen saver lists the entries in the screensavers menu, and runs only hacks from the
# system's hack folders, so the entry names the hack link by its full installed path.
install(CODE "
  set(PRISM_HACK \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver/prismhollow\")
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/screensavers/prismhollow.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(${PRISM_RESOURCES}/prismhollow-screensaver.desktop.in \"\${entry}\" @ONLY)
")
