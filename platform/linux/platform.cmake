# What the Linux build adds to the program and builds beside it: the standard streams made safe
# (standard_streams.cpp) in the demo and the scene author's preview; the still renderer and the
# score generator (tools/); the offline video capture, which links with GNU ld's --wrap; the fuzz
# targets (libFuzzer programs in the fuzz preset's build, replay programs in the others); and the
# benchmark, which measures the program on a virtual display through a preload library.
# Included by CMakeLists.txt.
target_sources(morvask PRIVATE ${CMAKE_CURRENT_LIST_DIR}/standard_streams.cpp)

add_subdirectory(tools/preview)
target_sources(morvask-preview PRIVATE ${CMAKE_CURRENT_LIST_DIR}/standard_streams.cpp)

add_subdirectory(tools/still)
add_subdirectory(tools/score)
add_subdirectory(tools/capture)
add_subdirectory(tools/fuzz)
add_subdirectory(bench)
