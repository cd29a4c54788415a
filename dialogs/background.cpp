// dialogs/background.cpp -- background picture application (comes with the browser).
#include "dialogs/background.h"

int background_apply_request = 0;

void apply_background() { background_apply_request = 0; }
