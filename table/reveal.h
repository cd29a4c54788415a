// table/reveal.h -- the right-button view: holding the right button on a covered card shows
// it whole; the release puts back exactly what was there.
#pragma once

extern int reveal_active;   // a covered card is being shown whole

void reveal_card();   // the right press
void end_reveal();    // the right release
