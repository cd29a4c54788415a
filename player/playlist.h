// SPDX-License-Identifier: MIT
// player/playlist.h -- the songs in the list: adding them from the file browser, picking,
// marking and removing them.
#pragma once

// Adds folder/name, size bytes long, at the end of the list when it is a playable MP3 of at
// least one second. False when it was not taken: the list is full (400), the path would not
// fit its 255 bytes (a cut path would name another file), or the file is not playable.
// A name longer than 43 bytes is cut.
bool playlist_add_file(const char *folder, const char *name, int size);
// What the file browser calls for each song chosen in music mode: playlist_add_file with the
// file's size as the file system reports it. A file of 2 GB or more does not fit the list's
// size field and is refused, with a line on the console.
bool add_song_from_browser(const char *folder, const char *name);
// A left press on the row of song i: picks it; a second press on the picked song plays it.
void player_select(int i);
// A right press on the row of song i: marks it for removal, or takes the mark off.
void player_toggle_mark(int i);
// The remove button: the marked songs go; with none marked, the picked song; with none marked
// or picked, all of them. A song that is playing plays on to its end.
void player_remove();
