# The Windows program: a GUI-subsystem executable (no console window) with a standard main, and
# with MinGW-w64 one file with no runtime DLLs beside it, stripped in a release build; it closes
# its sound device as the process exits (close_audio_at_exit.cpp) and keeps XInput loaded until
# then (keep_xinput_loaded.cpp), so that wine ends a normal run cleanly; its standard streams
# need nothing (standard_streams.cpp). Included by CMakeLists.txt.
set_target_properties(morvask PROPERTIES WIN32_EXECUTABLE ON)
target_sources(morvask PRIVATE ${CMAKE_CURRENT_LIST_DIR}/standard_streams.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/close_audio_at_exit.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/keep_xinput_loaded.cpp)
target_link_options(morvask PRIVATE
  $<$<CXX_COMPILER_ID:MSVC>:/ENTRY:mainCRTStartup>
  $<$<CXX_COMPILER_ID:GNU>:-static;-static-libgcc;-static-libstdc++>
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release>>:-s>)

# A static raylib's exported target leaves out the Windows libraries it calls (timers, GDI);
# GLFW and OpenGL are added with the other platforms'.
get_target_property(raylib_kind raylib TYPE)
if(raylib_kind STREQUAL "STATIC_LIBRARY")
  target_link_libraries(raylib INTERFACE winmm gdi32)
endif()

# The scene author's preview beside it: a console program, so that its messages and raylib's log
# show beside the window, and one file with no DLLs beside it, like the demo. It closes its sound
# device itself before it returns, and keeps XInput loaded until the process ends, which keeps
# wine from crashing a normal exit, as above.
target_sources(morvask-preview PRIVATE ${CMAKE_CURRENT_LIST_DIR}/standard_streams.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/keep_xinput_loaded.cpp)
target_link_options(morvask-preview PRIVATE
  $<$<CXX_COMPILER_ID:GNU>:-static;-static-libgcc;-static-libstdc++>
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release>>:-s>)
