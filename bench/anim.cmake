# Animation sampling benchmark; included from bench/CMakeLists.txt.
add_executable(bench_anim ${CMAKE_CURRENT_LIST_DIR}/anim_bench.cpp)
target_link_libraries(bench_anim PRIVATE ink_anim game_stickman game_enemies benchmark::benchmark)
