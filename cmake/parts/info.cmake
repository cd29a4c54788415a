# SPDX-License-Identifier: MIT
# cmake/parts/info.cmake -- the information windows' benchmark: a headless program timing the
# opening and closing of Statistics, Options, Help, Credits and the About windows, and the
# face's share of a pointer move. Run it through bench/info.sh, which builds it without
# sanitizers.
add_executable(info_bench ${CMAKE_SOURCE_DIR}/bench/info_bench.cpp
               ${CMAKE_SOURCE_DIR}/bench/bench_support.cpp)
target_link_libraries(info_bench PRIVATE tresselin_core)
target_compile_definitions(info_bench PRIVATE GAME_DIR="${GAME_DIR}")
set_target_properties(info_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
if(TARGET game_assets)
  add_dependencies(info_bench game_assets)
endif()
