// SPDX-License-Identifier: MIT
// player/window.h -- SONGBAY's window: a 400 x 500 picture from the skin with buttons, three
// thumbs and the song list laid over it, and the hit boxes that turn the main loop's mouse
// edges into player operations.
//
// What the window is made of (canvas.h) is made, moved and freed here; the canvas keeps the
// window's current picture even while the window is closed.
#pragma once

#include "player/canvas.h"

// Start-up asks before it installs sound: without the folder mplayer and its mpdata.dat the
// player is not offered. False, with the reason on the console, when either is missing.
bool player_files_present();
// Loads mpdata.dat (once; it stays loaded) and picks the skin for the colour depth: object 0
// in high colour, 1 in 8 bits. False, with the reason on the console, when the file cannot be
// read or its skin is smaller than the layout (player/skin.h) needs.
bool player_load_skin();
// The main loop's calls, in the pass where their edge or request is seen.
void player_open_window();   // player_open_request
void player_press();         // left_pressed while the window is open
void player_right_press();   // right_pressed while the window is open
void player_drag();          // left_held, window open, a box pressed
void player_release();       // left_released, window open, a box pressed
// The volume changed elsewhere (the desktop): its thumb moves there, unless the player holds it.
void player_follow_volume();
// The volume changed elsewhere (the desktop): its thumb moves to it, unless the player holds it.
void player_follow_volume();
// Once per pass, after the keys: when the file browser opened from the window has closed and
// given input back, the window is shown again with the songs it added.
void player_catch_up();

// Frees the window's bitmaps and the skin (end of the run; tests between cases).
void player_release_window();
