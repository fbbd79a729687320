# Run by cpack on each archive it has made (CPACK_POST_BUILD_SCRIPTS of platform/package.cmake),
# before it copies it out and writes its checksum. CPack adds the staged files to a .tar.gz or a
# .zip in the order the file system lists them, which differs between file systems; the archive
# is made again here from the same staged files (already dated by platform/package-staged.cmake),
# in the order of their names. A .deb is left as CPack makes it: it orders its files itself.
if(NOT CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
  return()
endif()
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(tar_mode czf)
  set(tar_format --format=gnutar)
else()
  set(tar_mode cf)
  set(tar_format --format=zip)
endif()

# The staged files are in a folder named as the archive's top folder.
get_filename_component(stage_parent ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
file(GLOB_RECURSE staged RELATIVE ${stage_parent} ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT staged)
list(JOIN staged "\n" listing)
file(WRITE ${stage_parent}/sorted-files.txt "${listing}\n")
foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE ${archive})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar ${tar_mode} ${archive} ${tar_format} --files-from=sorted-files.txt
                  WORKING_DIRECTORY ${stage_parent} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not pack ${archive} again in sorted order")
  endif()
endforeach()
