# SPDX-License-Identifier: MIT
# cmake/parts/player.cmake -- SONGBAY's benchmark: a headless program timing an idle
# player_update, counting the sound device's underruns during the longest animated run, and
# writing a one-song playlist for the whole-program CPU measurement.
# Run it through bench/player.sh, which builds it without sanitizers.
add_executable(player_bench ${CMAKE_SOURCE_DIR}/bench/player_bench.cpp
               ${CMAKE_SOURCE_DIR}/bench/bench_support.cpp)
target_link_libraries(player_bench PRIVATE tresselin_core)
set_target_properties(player_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
if(TARGET game_assets)
  add_dependencies(player_bench game_assets)
endif()
