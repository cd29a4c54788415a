# SPDX-License-Identifier: MIT
# cmake/parts/browser.cmake -- the file browser's benchmark: a headless program timing the
# opening of the browser on a full folder (400 files, 200 sub-folders) and one thumb-drag step.
# Run it through bench/browser.sh, which builds it without sanitizers.
add_executable(browser_bench ${CMAKE_SOURCE_DIR}/bench/browser_bench.cpp
               ${CMAKE_SOURCE_DIR}/bench/bench_support.cpp)
target_link_libraries(browser_bench PRIVATE tresselin_core)
target_compile_definitions(browser_bench PRIVATE GAME_DIR="${GAME_DIR}")
set_target_properties(browser_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
if(TARGET game_assets)
  add_dependencies(browser_bench game_assets)
endif()
