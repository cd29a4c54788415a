// app/pending_handlers.cpp -- loop handlers whose modules have not arrived yet. Each module
// that takes one over deletes its line here.
#include "app/handlers.h"

void left_press_handler() {}
void reveal_card() {}
void end_reveal() {}
void release_dispatch() {}
void hover_feedback() {}
void handle_key() {}
void update_clock() {}
