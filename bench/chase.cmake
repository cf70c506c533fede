# The chase workload (engine-level performance reference) and the arena it shares with the
# physics and navigation benchmarks; included from bench/CMakeLists.txt.
add_library(ink_chase_layout STATIC ${CMAKE_CURRENT_LIST_DIR}/ChaseLayout.cpp)
inkfire_headers(ink_chase_layout bench/ChaseLayout.h)
target_link_libraries(ink_chase_layout PUBLIC ink_physics)

add_executable(bench_chase_workload ${CMAKE_CURRENT_LIST_DIR}/chase_workload.cpp)
target_link_libraries(bench_chase_workload PRIVATE ink_chase_layout ink_nav ink_physics)
target_compile_definitions(bench_chase_workload PRIVATE
  INKFIRE_CHASE_LAYOUT="${CMAKE_CURRENT_LIST_DIR}/chase-layout.json")
