// SPDX-License-Identifier: MIT
// dialogs/background.h -- a picture chosen in the browser becomes the table's background: its
// name goes into config.txt as "bg", the table is composed again with it, the cell row is
// tinted over it and a game in progress is put back on top unchanged.
//
// The table loads "bg" from bg/ below the start folder and config.txt keeps a bare name, so a
// picture chosen anywhere else is first copied into bg/ (never over a different picture of the
// same name: a free name is chosen then). If it cannot be put there, nothing changes.
#pragma once
#include "gui/modal.h"

// Run by the main loop when background_apply_request is 1, after the browser has closed.
void apply_background();

// The name the picture at `source` has, or gets, in folder bg_folder: its own name when bg/
// already holds that very picture under it or the name is free (the picture is copied then);
// otherwise the first free "stem-2.jpg", "stem-3.jpg"... (or one that holds the same picture).
// Names the table cannot load or config.txt cannot keep (too long, characters outside
// printable ASCII, '#', spaces at the ends) are replaced by a plain one, unless bg/ already
// holds the same bytes under a plain name, which is then used. False, with nothing
// written and the system's reason in *error (when given), when the picture cannot be copied.
bool place_picture(const char *source, const char *name, const char *bg_folder, char *stored,
                   int size, int *error = nullptr);
