// SPDX-License-Identifier: MIT
// player/displays.h -- what the player's state looks like in its window: the 20-row song list
// with its scroll bar, the details of the song being played, the elapsed time and the seek
// thumb that follows the music.
//
// Everything is drawn into player_canvas in window coordinates and, while the window is open,
// shown with the pointer kept on top. While the window is closed the canvas alone is kept up
// to date, so it is right when the window opens again.
// Owns: list_scroll (the song in the top row). The scroll thumb's size and place live in its
// hit box (window.h), which only this module changes.
#pragma once

constexpr int LIST_ROWS = 20;

// Row styles, in the order they take precedence.
constexpr int ROW_PLAYING = 0;    // the loaded song: orange, white text
constexpr int ROW_SELECTED = 1;   // dark blue, white text
constexpr int ROW_MARKED = 2;     // marked for removal: yellow-green, black text
constexpr int ROW_ORDINARY = 3;   // white, black text

// playlist_draw modes.
constexpr int LIST_ROWS_AND_BAR = 1;
constexpr int LIST_ROWS_ONLY = 2;     // while the scroll thumb is dragged
constexpr int LIST_CLEAR_FIRST = 3;   // after a removal: rows a shorter list no longer uses go

extern int list_scroll;

// Draws the visible songs from first and sets list_scroll to it.
void playlist_draw(int first, int mode);
// The scroll thumb's size after the number of songs changed.
void playlist_size_thumb();
// One step of dragging the scroll thumb by dy pixels.
void playlist_drag_thumb(int dy);
// The style the state gives song i.
int row_style(int i);
// Repaints song i's row, if it is visible, in the given style.
void player_paint_row(int i, int style);
// The whole list emptied: the skin's empty list area comes back.
void player_clear_list();
void player_show_details();
void player_clear_details();
void player_show_time();
void player_follow_seek();
void player_clear_seek();
