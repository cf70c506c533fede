# Settings store benchmark; included from bench/CMakeLists.txt.
add_executable(bench_prefs ${CMAKE_CURRENT_LIST_DIR}/prefs_bench.cpp)
target_link_libraries(bench_prefs PRIVATE ink_prefs benchmark::benchmark)

# Not a benchmark (scripts/bench skips it): `stress_store [runs]` kills a writer of the settings
# store at random moments and checks the file after each kill.
add_executable(stress_store ${CMAKE_CURRENT_LIST_DIR}/store_stress.cpp)
target_link_libraries(stress_store PRIVATE ink_prefs SQLite::SQLite3)
