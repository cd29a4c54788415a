# SPDX-License-Identifier: MIT
# The first-screen benchmark: a headless program timing compose_screen(0) + draw_cells.
# Run it through bench/first_screen.sh, which builds it without sanitizers.
add_executable(first_screen_bench ${CMAKE_SOURCE_DIR}/bench/first_screen_bench.cpp)
target_link_libraries(first_screen_bench PRIVATE tresselin_core)
target_compile_definitions(first_screen_bench PRIVATE GAME_DIR="${GAME_DIR}")
set_target_properties(first_screen_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
if(TARGET game_assets)
  add_dependencies(first_screen_bench game_assets)
endif()
