// SPDX-License-Identifier: MIT
// player/stream/tags.h -- what a song's ID3 tags say about it: title, artists, album, track
// number and cover, for the desktop's sound menu.
//
// Read through a libmpg123 handle of their own, opened and closed within the call: the stream
// that plays the song steps over the ID3v2 tag and never sees it. Every text is checked before
// it is kept: well-formed UTF-8 (ID3v1's Latin-1 converted) without control characters and at
// most TAG_TEXT_MAX bytes, else that field is left empty. A damaged tag gives what could be
// read of it, an oversized one nothing; the caller then names the song by its file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr size_t TAG_TEXT_MAX = 1024;         // bytes of one text; a longer one is refused
constexpr long long TAG_V2_MAX = 16 << 20;    // an ID3v2 tag claiming more is not read
constexpr size_t TAG_PICTURE_MAX = 4 << 20;   // a bigger cover is left out
constexpr int TAG_ARTISTS_MAX = 16;           // artists kept from one tag

struct SongTags {
    std::string title;                  // empty when absent or refused
    std::vector<std::string> artists;   // each non-empty
    std::string album;
    int track = 0;                      // position on the album; 0 when absent
    std::vector<unsigned char> cover;   // the picture's bytes, empty when none
    const char *cover_ext = "";         // "jpg", "png" or "gif", by the bytes, not the mime type
};

// Reads the ID3v2 and ID3v1 tags of the song at path into tags (a v2 field wins over its v1
// twin). False, with tags empty, when the file cannot be opened as a regular file; a file
// without tags gives true and empty fields.
bool read_song_tags(const char *path, SongTags &tags);

// True when the n bytes at text are well-formed UTF-8 holding no control character (C0, DEL,
// C1): what the desktop can show as it is.
bool tag_text_ok(const char *text, size_t n);
