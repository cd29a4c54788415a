// SPDX-License-Identifier: MIT
// tools/idle_sound_probe.cpp -- plays one MP3 the way the game does while its table is idle:
// the library's background thread under our quiet manager (it mixes on its beat only
// because a song plays), and the feed run from the main loop's sleep, which the background
// thread ends when the stream wants its next buffer (the stream's watch), and nothing else.
// The idle sound end-to-end test runs it under Xvfb with ALSA writing to a file
// (tests/player/stream/sound_e2e.sh) and checks for gaps with sox.
//
// Usage: idle_sound_probe FILE.mp3 ALLEGRO.cfg
// Exit status: 0 when the song played out, 1 on any other end, 2 when the sound system or the
// quiet manager could not be set up.
#include <allegro.h>

#include <cstdio>

#include "app/next_pass.h"
#include "player/stream/mp3stream.h"
#include "player/stream/song.h"
#include "video/bg_manager.h"
#include "video/event_wait.h"
#include "video/input.h"
#include "video/quiet_timer.h"

namespace {

SongStream *song = nullptr;
const char *path = nullptr;
int seek = SONG_NO_SEEK;
int result = MP3_POLL_OK;
int feeds = 0;

// What the player puts into music_service while a song plays.
void feed()
{
    result = song_feed(song, path, &seek);
    feeds++;
    if (result != MP3_POLL_OK)
        music_service = nullptr;   // played out: nothing left to wake for
}

}   // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.mp3 ALLEGRO.cfg\n", argv[0]);
        return 2;
    }
    path = argv[1];
    install_quiet_bg_manager();
    install_quiet_timer();
    if (allegro_init() != 0 || install_timer() != 0) {
        std::fprintf(stderr, "no Allegro system (is DISPLAY set?)\n");
        return 2;
    }
    if (!quiet_bg_manager_running()) {
        std::fprintf(stderr, "the quiet background manager did not start\n");
        return 2;
    }
    set_config_file(argv[2]);
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0 || !digi_driver ||
        digi_driver->id == DIGI_NONE) {
        std::fprintf(stderr, "no sound driver: %s\n", allegro_error);
        return 2;
    }
    std::printf("driver: %s\n", digi_driver->desc);
    std::fflush(stdout);

    song = song_open(path);
    if (!song || song_play(song, SONG_AUDIO_BYTES, 255, 128) != 0) {
        std::fprintf(stderr, "cannot play %s\n", path);
        return 1;
    }
    install_input_wakers();   // the background thread's round hook, which asks the watch
    music_service = feed;
    set_music_watch(mp3stream_sound_wanted);
    const long sleeps_before = wait_sleeps();
    // 6000 feeds are far more than the few seconds a test tone needs.
    for (int pass = 0; pass < 6000 && music_service; ++pass) {
        music_service();
        if (!music_service)
            break;
        wait_for_work(ms_to_music_feed());   // as the loop sleeps while only the music plays
    }
    std::printf("result %d after %d feeds, %ld sleeps, %ld background rounds\n", result, feeds,
                wait_sleeps() - sleeps_before, bg_manager_runs());
    song_close(song);
    remove_sound();
    allegro_exit();
    return result == MP3_POLL_FINISHED ? 0 : 1;
}
END_OF_MAIN()
