# SPDX-License-Identifier: MIT
# cmake/parts/idle.cmake -- the idle loop's sound check: idle_sound_probe plays an MP3 with the
# quiet background manager and the loop's sleep, woken when the stream wants a buffer; the
# end-to-end test (label e2e) runs it through the stream layer's sound script at a card's pace,
# which fails on any gap and on a loop that wakes to look rather than when woken.
add_executable(idle_sound_probe tools/idle_sound_probe.cpp)
target_link_libraries(idle_sound_probe PRIVATE tresselin_core)

if(TRESSELIN_TESTS)
  enable_testing()
  add_test(NAME idle_sound_e2e
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/player/stream/sound_e2e.sh
                   $<TARGET_FILE:idle_sound_probe> ${CMAKE_BINARY_DIR}/idle_sound_e2e
                   $<TARGET_FILE:paced_sink>)
  set_tests_properties(idle_sound_e2e PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
