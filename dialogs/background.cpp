// dialogs/background.cpp -- background picture application (comes with the browser).
#include "dialogs/background.h"


void apply_background() { background_apply_request = 0; }
