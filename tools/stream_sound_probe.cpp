// SPDX-License-Identifier: MIT
// tools/stream_sound_probe.cpp -- plays one MP3 through the song level on the real sound system,
// as the player does: song_open, song_play with SONG_AUDIO_BYTES, then song_feed once per pass
// until the song has played out. The sound-output end-to-end test runs it under Xvfb with ALSA
// writing to a file, and checks the file with sox.
//
// Usage: stream_sound_probe FILE.mp3 ALLEGRO.cfg
// Exit status: 0 when the song played out (poll result 1), 1 on any other end, 2 when the sound
// system could not be set up as asked.
#include <allegro.h>

#include <cstdio>
#include <cstring>

#include "player/stream/song.h"

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.mp3 ALLEGRO.cfg\n", argv[0]);
        return 2;
    }
    const char *path = argv[1];
    if (allegro_init() != 0 || install_timer() != 0) {
        std::fprintf(stderr, "no Allegro system (is DISPLAY set?)\n");
        return 2;
    }
    // After allegro_init and before install_sound, so the [sound] section picks the device.
    set_config_file(argv[2]);
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0 || !digi_driver ||
        digi_driver->id == DIGI_NONE) {
        std::fprintf(stderr, "no sound driver: %s\n", allegro_error);
        return 2;
    }
    std::printf("driver: %s\n", digi_driver->desc);
    std::fflush(stdout);

    SongStream *song = song_open(path);
    if (!song) {
        std::fprintf(stderr, "cannot open %s as MP3\n", path);
        return 1;
    }
    if (song_play(song, SONG_AUDIO_BYTES, 255, 128) != 0) {
        std::fprintf(stderr, "no audio stream\n");
        song_close(song);
        return 1;
    }
    int seek = SONG_NO_SEEK;
    int result = MP3_POLL_OK;
    // A minute of passes at 1 ms is far more than the few seconds a test tone needs.
    for (int pass = 0; pass < 60000 && result == MP3_POLL_OK; ++pass) {
        result = song_feed(song, path, &seek);
        rest(1);
    }
    std::printf("result %d, %d frames, position %d s, length %d s\n", result,
                song->stream->frames_decoded, mp3stream_get_position_secs(song->stream),
                mp3stream_get_length_secs(song->stream, 0));
    song_close(song);
    remove_sound();
    allegro_exit();
    return result == MP3_POLL_FINISHED ? 0 : 1;
}
END_OF_MAIN()
