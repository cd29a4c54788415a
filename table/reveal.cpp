// table/reveal.cpp -- the right-button view (still to be built: a right press shows nothing).
#include "table/reveal.h"

int reveal_active = 0;

void reveal_card() {}
void end_reveal() {}
