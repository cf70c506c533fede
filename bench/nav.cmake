# Navigation benchmarks; included from bench/CMakeLists.txt.
add_executable(bench_nav ${CMAKE_CURRENT_LIST_DIR}/nav_bench.cpp)
target_link_libraries(bench_nav PRIVATE ink_chase_layout ink_nav ink_physics benchmark::benchmark)
