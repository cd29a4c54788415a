// SPDX-License-Identifier: MIT
// player/settings.h -- what SONGBAY keeps between runs: the playlist in mplayer/playlist.als
// and section [player] of config.txt (media_n, volume, pan).
//
// Both are read once in a run, by whichever needs them first: the window's first opening or the
// desktop's first call on the session bus (remote.h). They are written only when the window is
// closed with its close button; changes made after that are lost when the program ends.
#pragma once

constexpr const char *PLAYER_FOLDER = "mplayer";   // below the start folder
constexpr const char *PLAYLIST_FILE = "playlist.als";
constexpr const char *SKIN_FILE = "mpdata.dat";

// media_n, volume and pan from [player] (0, 255, 128 when missing; out-of-range values are
// brought into range: a list of at most 400, levels 0..255).
void player_read_settings();
// Reads media_n entries of playlist.als into the list. A missing file is an empty list; entries
// the file does not fill stay blank (0:00). Clears first_open.
void player_read_playlist();
// player_read_settings, then player_read_playlist.
void player_load_settings();
// player_load_settings unless it ran already in this run (first_open clear). Reading them again
// would put media_n back over a list that a missing file emptied, and forget the list's changes.
void player_load_settings_once();
// Writes the list to playlist.als whole or not at all (platform/safe_write.h: a failed write
// leaves the old list whole and is said on the console), then media_n, volume and pan to [player] and config.txt.
// False when the list could not be written.
bool player_save_settings();
// Path of a file in the player's folder below the start folder; false when it would not fit.
bool player_file_path(char *buf, int size, const char *name);
