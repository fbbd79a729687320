# Read by cpack before it packs each package (CPACK_PROJECT_CONFIG_FILE of platform/package.cmake):
# what depends on the generator or on the moment of packing.
# - The file name follows the version, which cpack may be given (-D CPACK_PACKAGE_VERSION=...).
# - The Debian package holds only the install rules of the component "deb" (its own layout), as
#   one package, with a synopsis of its own; the archives hold everything else.
# - SOURCE_DATE_EPOCH, by which CPack dates the parts of a .deb and platform/package-staged.cmake
#   every file, is the time of the source tree's last commit, unless it is set already; outside
#   a Git checkout the files keep their own times.
set(CPACK_PACKAGE_FILE_NAME "morvask-${CPACK_PACKAGE_VERSION}-${CPACK_MORVASK_PLATFORM}")
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${CPACK_MORVASK_DEB_SUMMARY})
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL deb)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
endif()

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${CPACK_MORVASK_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE last_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(status EQUAL 0 AND last_commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${last_commit_time})
  endif()
endif()
