# SPDX-License-Identifier: MIT
# cmake/parts/display.cmake -- the enlarged presentation's benchmark: a headless program timing
# an animation frame and a full redraw at factors 1, 2 and 3.
# Run it through bench/display.sh, which builds it without sanitizers.
add_executable(display_bench ${CMAKE_SOURCE_DIR}/bench/display_bench.cpp
               ${CMAKE_SOURCE_DIR}/bench/bench_support.cpp)
target_link_libraries(display_bench PRIVATE tresselin_core)
target_compile_definitions(display_bench PRIVATE GAME_DIR="${GAME_DIR}")
set_target_properties(display_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
if(TARGET game_assets)
  add_dependencies(display_bench game_assets)
endif()
