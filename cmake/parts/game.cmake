# SPDX-License-Identifier: MIT
# cmake/parts/game.cmake -- the game engine's benchmark: a headless program timing one
# animation frame's drawing, lay_out_deal and compute_targets on a busy board.
# Run it through bench/game.sh, which builds it without sanitizers.
add_executable(game_bench ${CMAKE_SOURCE_DIR}/bench/game_bench.cpp
               ${CMAKE_SOURCE_DIR}/bench/bench_support.cpp)
target_link_libraries(game_bench PRIVATE tresselin_core)
target_compile_definitions(game_bench PRIVATE GAME_DIR="${GAME_DIR}")
set_target_properties(game_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
if(TARGET game_assets)
  add_dependencies(game_bench game_assets)
endif()
