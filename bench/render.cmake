# Frame time of a busy arena and the cost of drawing widgets; included from bench/CMakeLists.txt.
# It waits for the software renderer with glFinish, so it calls OpenGL itself.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
target_link_libraries(bench_render PRIVATE ink_platform ink_ui ink_anim game_stickman PkgConfig::EPOXY
  benchmark::benchmark)
