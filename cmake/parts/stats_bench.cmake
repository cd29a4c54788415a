# SPDX-License-Identifier: MIT
# cmake/parts/stats_bench.cmake -- the statistics write's benchmark: a headless program timing
# write_stats. Run it through bench/stats.sh, which builds it without sanitizers.
add_executable(stats_bench ${CMAKE_SOURCE_DIR}/bench/stats_bench.cpp)
target_link_libraries(stats_bench PRIVATE tresselin_core)
set_target_properties(stats_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
