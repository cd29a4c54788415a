// dialogs/background.h -- applying a background picture chosen in the browser.
#pragma once
#include "gui/modal.h"


void apply_background();
