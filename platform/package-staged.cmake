# Run by cpack on the staged files of each package, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS of platform/package.cmake). The Debian package gets its changelog,
# which names the version being packed. Then, so that the same tree packs into the same bytes,
# the permissions become those of a release whatever the packer's umask (folders and programs
# rwxr-xr-x, other files rw-r--r--), and every staged file and folder is dated
# SOURCE_DATE_EPOCH (see platform/package-pack-time.cmake).
if(CPACK_GENERATOR STREQUAL "DEB")
  set(MORVASK_DEB_VERSION ${CPACK_PACKAGE_VERSION})
  set(MORVASK_DEB_MAINTAINER ${CPACK_DEBIAN_PACKAGE_MAINTAINER})
  string(TIMESTAMP MORVASK_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(GLOB_RECURSE doc_folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/morvask")
  list(FILTER doc_folders INCLUDE REGEX "/share/doc/morvask$")
  if(NOT doc_folders)
    message(FATAL_ERROR "no share/doc/morvask staged under ${CPACK_TEMPORARY_DIRECTORY}")
  endif()
  list(GET doc_folders 0 doc_folder)
  configure_file(${CPACK_MORVASK_DEB_CHANGELOG} ${doc_folder}/changelog @ONLY)
  execute_process(COMMAND gzip -9nf ${doc_folder}/changelog RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${doc_folder}/changelog")
  endif()
endif()

foreach(kind "-type;d" "-type;f;-perm;/111" "-type;f;!;-perm;/111")
  if(kind MATCHES "!")
    set(mode 644)
  else()
    set(mode 755)
  endif()
  execute_process(COMMAND find ${CPACK_TEMPORARY_DIRECTORY} ${kind} -exec chmod ${mode} {} + RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not set the staged files' permissions")
  endif()
endforeach()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not date the staged files")
  endif()
endif()
