# Arena loading (lines, entities and load time per location); included from bench/CMakeLists.txt.
add_executable(bench_content_load ${CMAKE_CURRENT_LIST_DIR}/content_load.cpp)
target_link_libraries(bench_content_load PRIVATE inkfire_runtime)
