# The demo for web browsers, built with emscripten (tools/build-web.sh): WebGL 2 and Web Audio
# from the same program. Writes a static site into <build>/site: the page (index.html), the
# program (index.js, index.wasm), the assets package (assets.js, assets.data) and the reader of
# scene links (scene-link.js), which puts a link's scenes in the file system before main runs.
# The program's standard streams need nothing here (standard_streams.cpp). Included by CMakeLists.txt.
target_sources(morvask PRIVATE ${CMAKE_CURRENT_LIST_DIR}/standard_streams.cpp)
set(web_site_dir ${CMAKE_BINARY_DIR}/site)
set(web_shell ${CMAKE_CURRENT_LIST_DIR}/shell.html)

# The program runs its straight-line loop unchanged: Asyncify lets each frame return to the
# browser. main is started by the page (after the click that allows sound) through ccall, whose
# promise settles when main returns; the page then closes the sound device, as a process end would.
set_target_properties(morvask PROPERTIES
  OUTPUT_NAME index
  SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${web_site_dir}
  LINK_DEPENDS ${web_shell})
target_link_options(morvask PRIVATE
  -sUSE_GLFW=3
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sASYNCIFY
  -sALLOW_MEMORY_GROWTH=1
  -sINVOKE_RUN=0
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_CloseAudioDevice
  -sEXPORTED_RUNTIME_METHODS=ccall
  -sMINIFY_HTML=0
  --shell-file ${web_shell})
# Debian's emscripten loads acorn from Debian's node modules, which a node installed from
# elsewhere does not search; set on the link itself so that any rebuild of this folder (cpack's,
# one by hand) finds it, not only tools/build-web.sh's.
set_target_properties(morvask PROPERTIES
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# The scenes for WebGL 2: GLSL ES 3.00 in place of GLSL 3.30, with the float precision ES asks
# for, converted line for line by the code the page converts a linked scene with (scene-link.js;
# package.json makes Node read it as the ES module it is). The desktop files in assets/ stay as
# they are; the converted ones are staged with the track in <build>/assets-web, where the
# browser tests check them too.
find_program(MORVASK_NODE node REQUIRED)
set(web_assets_dir ${CMAKE_BINARY_DIR}/assets-web)
set(web_staged)
foreach(scene beam2 beam3)
  add_custom_command(
    OUTPUT ${web_assets_dir}/${scene}.fs
    COMMAND ${MORVASK_NODE} ${CMAKE_CURRENT_LIST_DIR}/scene-to-es.mjs ${PROJECT_SOURCE_DIR}/assets/${scene}.fs
            ${web_assets_dir}/${scene}.fs
    DEPENDS ${PROJECT_SOURCE_DIR}/assets/${scene}.fs ${CMAKE_CURRENT_LIST_DIR}/scene-to-es.mjs
            ${CMAKE_CURRENT_LIST_DIR}/scene-link.js
    COMMENT "Converting ${scene}.fs to GLSL ES 3.00")
  list(APPEND web_staged ${web_assets_dir}/${scene}.fs)
endforeach()
add_custom_command(
  OUTPUT ${web_assets_dir}/sfx/ambient.mp3
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/assets/sfx/ambient.mp3 ${web_assets_dir}/sfx/ambient.mp3
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/sfx/ambient.mp3)
list(APPEND web_staged ${web_assets_dir}/sfx/ambient.mp3)

# The assets as a package of their own beside the program, as on the desktop: mounted at the
# root of the virtual file system, which is the working directory, so the three relative paths
# open as written. The page loads it (shell.html); a site without it runs silent with white scenes.
# Run from the site, so the package is named by its file name alone and not by a build path.
file(MAKE_DIRECTORY ${web_site_dir})
add_custom_command(
  OUTPUT ${web_site_dir}/assets.data ${web_site_dir}/assets.js
  COMMAND ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager assets.data --preload ${web_assets_dir}@/ --js-output=assets.js
  COMMAND ${CMAKE_COMMAND} -DPACKAGE_SCRIPT=assets.js -DPACKAGE_DATA=assets.data -P ${CMAKE_CURRENT_LIST_DIR}/package-id.cmake
  DEPENDS ${web_staged} ${CMAKE_CURRENT_LIST_DIR}/package-id.cmake
  WORKING_DIRECTORY ${web_site_dir}
  COMMENT "Packaging the assets")
add_custom_target(morvask_web_assets ALL DEPENDS ${web_site_dir}/assets.data ${web_site_dir}/assets.js)
add_dependencies(morvask morvask_web_assets)

# The page reads scene links with this module (shell.html); served beside it.
add_custom_command(
  OUTPUT ${web_site_dir}/scene-link.js
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/scene-link.js ${web_site_dir}/scene-link.js
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scene-link.js)
add_custom_target(morvask_web_page_modules ALL DEPENDS ${web_site_dir}/scene-link.js)
add_dependencies(morvask morvask_web_page_modules)
