# SPDX-License-Identifier: MIT
# cmake/parts/idle.cmake -- the idle loop's sound check: idle_sound_probe plays an MP3 with the
# quiet background manager and the loop's sleep feeding it every MUSIC_FEED_MS; the end-to-end test
# (label e2e) runs it through the stream layer's sound script, which fails on any gap.
add_executable(idle_sound_probe tools/idle_sound_probe.cpp)
target_link_libraries(idle_sound_probe PRIVATE tresselin_core)

if(TRESSELIN_TESTS)
  enable_testing()
  add_test(NAME idle_sound_e2e
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/player/stream/sound_e2e.sh
                   $<TARGET_FILE:idle_sound_probe> ${CMAKE_BINARY_DIR}/idle_sound_e2e)
  set_tests_properties(idle_sound_e2e PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
