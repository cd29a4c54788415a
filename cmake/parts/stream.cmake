# SPDX-License-Identifier: MIT
# cmake/parts/stream.cmake -- programs around the MP3 stream layer (player/stream/).
#
# stream_sound_probe: plays an MP3 through the song level on the real sound system; the
#   end-to-end sound test (label e2e) runs it under Xvfb with ALSA writing to a file.
# stream_bench: CPU time and heap allocations of playing a file through the layer, for
#   bench/stream_bench.sh. The fuzzer is built by tools/fuzz_stream.sh, outside this build.
#
# Both link the layer alone (it needs nothing else of the game but the opening of regular
# files from platform/), so they build and run even while other parts of the tree are in
# pieces.

file(GLOB STREAM_LAYER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/player/stream/*.cpp)
# The one operating-system service the layer uses: songs open only when they are regular files.
list(APPEND STREAM_LAYER_SOURCES ${CMAKE_SOURCE_DIR}/platform/regular_file.cpp
     ${CMAKE_SOURCE_DIR}/platform/regular_packfile.cpp)
add_library(stream_layer STATIC ${STREAM_LAYER_SOURCES})
target_include_directories(stream_layer PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(stream_layer PUBLIC ${ALLEG_LIB} PkgConfig::MPG123 PkgConfig::SYN123 m)

add_executable(stream_sound_probe tools/stream_sound_probe.cpp)
target_link_libraries(stream_sound_probe PRIVATE stream_layer)

add_executable(stream_bench bench/stream_bench.cpp)
target_link_libraries(stream_bench PRIVATE stream_layer)

if(TRESSELIN_TESTS)
  enable_testing()
  add_test(NAME stream_sound_e2e
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/player/stream/sound_e2e.sh
                   $<TARGET_FILE:stream_sound_probe> ${CMAKE_BINARY_DIR}/stream_sound_e2e)
  set_tests_properties(stream_sound_e2e PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
