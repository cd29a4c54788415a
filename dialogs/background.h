// dialogs/background.h -- applying a background picture chosen in the browser.
#pragma once

extern int background_apply_request;   // apply the chosen picture this pass

void apply_background();
