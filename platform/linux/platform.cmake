# What the Linux build adds to the programs: the standard streams made safe
# (standard_streams.cpp) in the demo and the scene author's preview. Included by CMakeLists.txt.
target_sources(morvask PRIVATE ${CMAKE_CURRENT_LIST_DIR}/standard_streams.cpp)
target_sources(morvask-preview PRIVATE ${CMAKE_CURRENT_LIST_DIR}/standard_streams.cpp)
