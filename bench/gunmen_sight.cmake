# Whether the survival arenas' gunmen fire at a player they can see; included from
# bench/CMakeLists.txt.
add_executable(bench_gunmen_sight ${CMAKE_CURRENT_LIST_DIR}/gunmen_sight.cpp)
target_link_libraries(bench_gunmen_sight PRIVATE inkfire_runtime)
