// SPDX-License-Identifier: MIT
// player/covers.h -- the songs' covers as files the desktop can show, and the file:// addresses
// it is given for them and for the songs.
//
// A cover lives in $XDG_CACHE_HOME/tresselin/covers/ (~/.cache when the variable is unset or
// not an absolute path), named by its bytes: the same picture in twelve songs of an album is one
// file, written once. It arrives whole or not at all: written to a work copy made exclusively
// for it, then given its name in a step that never replaces a file, so a link planted under
// that name is never followed. The folder is bounded: when a new cover arrives and it holds more
// than COVER_CACHE_FILES covers or COVER_CACHE_BYTES, the covers used longest ago go (a cover
// shown again counts as used then).
//
// Owns: nothing but the files of that folder.
#pragma once

#include <string>
#include <vector>

constexpr int COVER_CACHE_FILES = 64;
constexpr long long COVER_CACHE_BYTES = 32LL << 20;

// The cover folder, made if need be: false when there is none to be had (no home, or what
// stands there is not a folder of this user's own).
bool cover_folder(std::string &folder);
// The cover's file in the cache (written now unless it is there already), as a file:// URI in
// uri. False, uri empty, when no cover is given or it cannot be put there. ext: "jpg", "png"
// or "gif".
bool cover_file_uri(const std::vector<unsigned char> &bytes, const char *ext, std::string &uri);
// path as a file:// URI: every byte but letters, digits, "-._~" and "/" percent-encoded, so
// spaces, "#", "%" and names that are not UTF-8 reach the desktop unchanged. path is absolute.
std::string file_uri(const char *path);
