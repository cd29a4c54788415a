// player/player.h -- the music player's state as the rest of the program sees it.
#pragma once
#include "gui/modal.h"

extern int player_playing;        // a song is playing: the periodic update feeds it
extern int pressed_box;           // control pressed in the player window, -1 none

void player_update();             // feeds the stream; run by the periodic update
void player_press();
void player_right_press();
void player_drag();
void player_release();
void player_open_window();
