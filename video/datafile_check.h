// SPDX-License-Identifier: MIT
// video/datafile_check.h -- whether a datafile holds every object it declares. The library's
// loader follows a file cut short past its end and jumps through a null pointer, so the game's
// datafiles are walked with this before they are loaded.
#pragma once

// True when path opens as a datafile (packed or not) whose every object and property is there
// in full; false for a missing, cut, empty or foreign file.
bool datafile_whole(const char *path);
