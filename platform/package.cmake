# The release packages of the platform being built, made by CPack from the install rules below
# (`cpack` in the build folder; tools/package.sh does it for a release build): the program
# beside its three assets in one folder, as the demo reads them from the folder it starts in,
# with a README.txt, the licence and the third-party notices. The desktop packages hold the
# scene author's preview (morvask-preview) beside the demo.
#   Linux:   morvask-<version>-linux-x64.tar.gz, with a launcher, a desktop entry and an icon,
#            and morvask_<version>_amd64.deb, the same files laid out as Debian lays out games
#            (platform/linux/debian.cmake)
#   Windows: morvask-<version>-windows-x64.zip (a MinGW-w64 cross build)
#   web:     morvask-<version>-web.zip
# The same tree gives the same archives, byte for byte: every file is dated to the last commit
# (platform/package-pack-time.cmake and package-staged.cmake) and the archives list them in
# the order of their names (package-packed.cmake). Packed by a user other than root, the .tar.gz
# names that user as the owner unless cpack runs under fakeroot, as tools/package.sh does; a
# .zip stores local times, so tools/package.sh packs in UTC.
if(WIN32)
  set(package_system windows)
  set(package_generator ZIP)
  set(text_suffix .txt)  # so that a double-click opens them
elseif(EMSCRIPTEN)
  set(package_system web)
  set(package_generator ZIP)
  set(text_suffix .txt)
else()
  set(package_system linux)
  set(package_generator TGZ DEB)
  set(text_suffix "")
endif()
# The processor in the name; a cross toolchain file may leave CMAKE_SYSTEM_PROCESSOR empty.
if(package_system STREQUAL web)
  set(package_arch "")
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" OR (NOT CMAKE_SYSTEM_PROCESSOR AND CMAKE_SIZEOF_VOID_P EQUAL 8))
  set(package_arch -x64)
else()
  string(TOLOWER "-${CMAKE_SYSTEM_PROCESSOR}" package_arch)
endif()

# A build whose program contains more than raylib and GLFW (the Windows program carries the
# MinGW-w64 runtime) is given notices of its own.
set(MORVASK_NOTICES_FILE ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES
    CACHE FILEPATH "The third-party notices that go into the package")

if(package_system STREQUAL web)
  # The site as the browser loads it: the page, the program, and the assets in their package.
  install(DIRECTORY ${CMAKE_BINARY_DIR}/site/ DESTINATION .)
else()
  install(TARGETS morvask morvask-preview RUNTIME DESTINATION .)
  install(FILES assets/beam2.fs assets/beam3.fs DESTINATION .)
  install(FILES assets/sfx/ambient.mp3 DESTINATION sfx)
endif()
install(FILES LICENSE DESTINATION . RENAME LICENSE${text_suffix})
install(FILES ${MORVASK_NOTICES_FILE} DESTINATION . RENAME THIRD-PARTY-NOTICES${text_suffix})
if(package_system STREQUAL linux)
  install(FILES platform/linux/README.txt platform/linux/morvask.desktop platform/linux/morvask.png DESTINATION .)
  install(PROGRAMS platform/linux/morvask.sh DESTINATION .)
  include(platform/linux/debian.cmake)
else()
  install(FILES platform/${package_system}/README.txt DESTINATION .)
endif()

set(CPACK_PACKAGE_NAME morvask)
set(CPACK_PACKAGE_VENDOR "the Morvask authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A short self-running audio-visual demo")
# The name of the archive and of the folder in it; kept apart because CPack's module leaves its
# own variable holding the source package's name. It follows the version when cpack is given
# another (`-D CPACK_PACKAGE_VERSION=...`, as tools/package.sh does for a tree with changes).
set(morvask_package_name "morvask-${PROJECT_VERSION}-${package_system}${package_arch}")
set(CPACK_PACKAGE_FILE_NAME ${morvask_package_name})
set(CPACK_MORVASK_PLATFORM ${package_system}${package_arch})
set(CPACK_MORVASK_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_GENERATOR ${package_generator})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/platform/package-pack-time.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/platform/package-staged.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/platform/package-packed.cmake)
include(CPack)
