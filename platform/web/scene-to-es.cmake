# Turns a desktop scene (a GLSL 3.30 fragment shader) into the same scene for WebGL 2: the
# version line becomes GLSL ES 3.00's, followed by the default float precision ES requires.
# Usage: cmake -DSCENE_IN=<scene.fs> -DSCENE_OUT=<scene.fs> -P scene-to-es.cmake
set(desktop_version "#version 330\n")
file(READ ${SCENE_IN} source)
string(FIND "${source}" "${desktop_version}" version_at)
if(NOT version_at EQUAL 0)
  message(FATAL_ERROR "${SCENE_IN} does not begin with the line \"#version 330\"")
endif()
string(LENGTH "${desktop_version}" version_length)
string(SUBSTRING "${source}" ${version_length} -1 body)
file(WRITE ${SCENE_OUT} "#version 300 es\nprecision highp float;\n${body}")
