# Gives the assets package the same id on every build: emscripten's file packager writes a random
# one into assets.js (used only to cache the package in the browser, which this site does not
# ask for), so the same assets made different files. The id becomes one derived from the data.
# Usage: cmake -DPACKAGE_SCRIPT=<assets.js> -DPACKAGE_DATA=<assets.data> -P package-id.cmake
file(READ ${PACKAGE_SCRIPT} script)
file(SHA256 ${PACKAGE_DATA} data_hash)
# The URL namespace of RFC 4122, with the data's hash as the name.
string(UUID package_id NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8 NAME ${data_hash} TYPE SHA1)
string(REGEX REPLACE "\"package_uuid\": \"[0-9a-f-]+\"" "\"package_uuid\": \"${package_id}\"" steady "${script}")
if(steady STREQUAL script AND NOT script MATCHES "\"package_uuid\": \"${package_id}\"")
  message(FATAL_ERROR "${PACKAGE_SCRIPT} holds no package id to replace")
endif()
file(WRITE ${PACKAGE_SCRIPT} "${steady}")
