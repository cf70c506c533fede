# Physics benchmarks; included from bench/CMakeLists.txt.
add_executable(bench_physics ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp)
target_link_libraries(bench_physics PRIVATE ink_chase_layout ink_physics benchmark::benchmark)
