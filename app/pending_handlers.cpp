// app/pending_handlers.cpp -- loop handlers whose modules have not arrived yet. Each module
// that takes one over deletes its line here.
#include "app/handlers.h"

void reveal_card() {}
void end_reveal() {}
