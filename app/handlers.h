// app/handlers.h -- what the main loop hands each pass to the rest of the program.
// Each function is owned and defined by the module named beside it.
#pragma once

void left_press_handler();     // game/press: dialogs, close box, menus, then the board
void reveal_card();            // game/reveal: right-button card view
void end_reveal();
void release_dispatch();       // gui/dispatch
void hover_feedback();         // face, menu hover, then the target latch
void handle_key();             // gui/menus: at most one key per pass
void update_clock();           // app/screen
