# System installation and the Debian package.
#
#   cmake --install build --prefix DIR
#
# puts the programs in DIR/bin under names that clash with nothing, the data set
# in DIR/share/zoltamires (where the programs look for it, relative to their own
# location, so the tree can be moved), and the desktop entry, icons and metainfo
# where the desktop finds them. A game folder (build/game, or one the installer
# makes) keeps the programs under their own names.
set(_programs
  ZOLTAM         zoltamires
  setup          zoltamires-setup
  install_program zoltamires-install
  joypad         zoltamires-launcher)
while(_programs)
  list(POP_FRONT _programs _target _name)
  install(PROGRAMS $<TARGET_FILE:${_target}> DESTINATION bin RENAME ${_name})
endwhile()

# The data set, not the programs nor anything a run left in the game folder.
set(_data share/zoltamires)
install(FILES
  ${ZOLTAM_GAME_DIR}/ZOLTAM.PAK ${ZOLTAM_GAME_DIR}/FUENTE.fnt ${ZOLTAM_GAME_DIR}/kivor.cfg
  ${ZOLTAM_GAME_DIR}/install.scr ${ZOLTAM_GAME_DIR}/install.pcx ${ZOLTAM_GAME_DIR}/fire.pcx
  ${ZOLTAM_GAME_DIR}/test.wav
  DESTINATION ${_data})
install(DIRECTORY ${ZOLTAM_GAME_DIR}/MUSIC ${ZOLTAM_GAME_DIR}/WAV ${ZOLTAM_GAME_DIR}/DEMOS
  DESTINATION ${_data})

install(FILES ${ZOLTAM_DESKTOP_DIR}/org.zoltamires.Zoltamires.desktop
  DESTINATION share/applications)
install(FILES ${ZOLTAM_DESKTOP_DIR}/org.zoltamires.Zoltamires.metainfo.xml
  DESTINATION share/metainfo)
foreach(_size 64x64 256x256)
  install(FILES ${ZOLTAM_DESKTOP_DIR}/icons/${_size}/zoltamires.png
    DESTINATION share/icons/hicolor/${_size}/apps)
endforeach()

# cpack -G DEB (from the build folder) makes the Debian package.
set(CPACK_PACKAGE_NAME zoltamires)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZOLTAMIRES")
set(CPACK_PACKAGE_CONTACT "ZOLTAMIRES maintainers <maintainers@zoltamires.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "vertically scrolling shoot-'em-up for one or two players")
set(CPACK_PACKAGE_DESCRIPTION
  "Nine stages of landscapes, enemy squadrons and motherships, with a shop between\n\
stages, for one or two players on the keyboard, a joystick or the mouse. Comes with\n\
its setup program (keys, display mode, joystick), an installer that copies the game\n\
to a folder of its own, and a launcher that logs the game's output.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The runtime packages of SDL2 and libmikmod, with their versions, from the programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
