# Writes the list of the examples the playground's Examples menu offers (examples/index.json in
# the site): each scene file of the examples folder by its name, with its first comment line as
# its title. Run by cmake -P from tools/playground/CMakeLists.txt.
# Usage: cmake -DEXAMPLES=<examples folder> -DINDEX=<index.json> -P examples-index.cmake
file(GLOB files ${EXAMPLES}/*.fs)
list(SORT files)
set(index "[]")
set(count 0)
foreach(file ${files})
  get_filename_component(name ${file} NAME)
  file(READ ${file} text)
  string(REGEX MATCH "(^|\n)//[^\r\n]*" comment "${text}")
  string(REGEX REPLACE "^\n?// *" "" title "${comment}")
  if(title STREQUAL "")
    set(title ${name})
  endif()
  # As a JSON string: the backslash and the quote escaped, a tab a space.
  string(REPLACE "\t" " " title "${title}")
  string(REPLACE "\\" "\\\\" title "${title}")
  string(REPLACE "\"" "\\\"" title "${title}")
  string(JSON index SET "${index}" ${count} "{}")
  string(JSON index SET "${index}" ${count} file "\"${name}\"")
  string(JSON index SET "${index}" ${count} title "\"${title}\"")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE ${INDEX} "${index}\n")
