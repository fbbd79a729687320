# The Debian package, morvask_<version>_amd64.deb, from the same build as the Linux archive, laid
# out as Debian lays out games: the program in /usr/lib/games/morvask, its assets (the folder it
# must be started in) in /usr/share/games/morvask, a launcher on the PATH in /usr/games, the desktop
# entry and icon where desktops look, a manual page, and the copyright and changelog in
# /usr/share/doc/morvask. These rules belong to the component "deb", which only the DEB generator
# packs (platform/package-pack-time.cmake); the folder archive leaves them out.
# Included by platform/package.cmake for Linux builds.
set(deb_install COMPONENT deb EXCLUDE_FROM_ALL)
set(deb_source ${PROJECT_SOURCE_DIR}/platform/linux/debian)
set(deb_staging ${CMAKE_BINARY_DIR}/debian)

install(TARGETS morvask RUNTIME DESTINATION lib/games/morvask ${deb_install})
install(FILES assets/beam2.fs assets/beam3.fs DESTINATION share/games/morvask ${deb_install})
install(FILES assets/sfx/ambient.mp3 DESTINATION share/games/morvask/sfx ${deb_install})
install(PROGRAMS ${deb_source}/morvask DESTINATION games ${deb_install})
install(FILES ${deb_source}/morvask.desktop DESTINATION share/applications ${deb_install})
install(FILES platform/linux/morvask.png DESTINATION share/icons/hicolor/256x256/apps ${deb_install})
install(FILES ${deb_source}/README DESTINATION share/doc/morvask ${deb_install})

# The copyright file: the licence and the third-party notices, as in the other packages.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE MORVASK_LICENSE)
file(READ ${MORVASK_NOTICES_FILE} MORVASK_NOTICES)
configure_file(${deb_source}/copyright.in ${deb_staging}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${MORVASK_NOTICES_FILE})
install(FILES ${deb_staging}/copyright DESTINATION share/doc/morvask ${deb_install})

# The manual page, compressed as Debian wants it (no name or time stamp in the gzip header).
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${deb_staging}/morvask.6.gz
                   COMMAND ${GZIP} -9nc ${deb_source}/morvask.6 > ${deb_staging}/morvask.6.gz
                   DEPENDS ${deb_source}/morvask.6)
add_custom_target(morvask_manual_page ALL DEPENDS ${deb_staging}/morvask.6.gz)
install(FILES ${deb_staging}/morvask.6.gz DESTINATION share/man/man6 ${deb_install})
# The changelog names the package's version, which is known only when it is packed: written into
# the staged package then (platform/package-staged.cmake), from this template.
set(CPACK_MORVASK_DEB_CHANGELOG ${deb_source}/changelog.in)

set(MORVASK_DEB_MAINTAINER "the Morvask authors <morvask@example.org>"
    CACHE STRING "The Debian package's maintainer, as \"name <address>\"")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MORVASK_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_NAME morvask)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, from the binary (dpkg-shlibdeps); those it opens at run time
# from the desktop (OpenGL through GLX or EGL, the sound server) are recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1, libegl1, libpulse0")
# The synopsis (without the article the other packages' summary opens with) and the paragraphs
# below it; CPack indents them as Debian's control file wants.
set(CPACK_MORVASK_DEB_SUMMARY "self-running audio-visual demo of light beams")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Two full-screen shader scenes of light beams, sunlight through a tall window
into a dark hall and searchlights breaking into spectral fans on a sheet of
glass, with one ambient score, on a fixed timeline of about a minute; then it
ends by itself. Escape quits earlier.

It needs an X11 or Wayland desktop with an OpenGL 3.3 driver; without a sound
device it plays silent.")
