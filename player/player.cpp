// player/player.cpp -- player state. The window and the playlist come later; until then the
// player never opens and never plays.
#include "player/player.h"

int player_playing = 0;
int pressed_box = -1;

void player_update() {}
void player_press() {}
void player_right_press() {}
void player_drag() {}
void player_release() {}
void player_open_window() { player_open_request = 0; }
