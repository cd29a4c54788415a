// video/jpeg_check.h -- JPEG pictures for the table and the browser's preview, decoded by
// JPGalleg only once a strict decoder (libjpeg) has read the whole file without a complaint:
// JPGalleg follows a damaged Huffman table into a null pointer and crashes the game.
#pragma once

struct BITMAP;

// True when the bytes are a JPEG that libjpeg reads to its end without an error or a warning,
// in a form JPGalleg handles: 8 bits, Huffman coded, grey or three components, sampling
// factors 1 or 2.
bool jpeg_sound(const unsigned char *data, long size);
// load_memory_jpg for sound bytes; none otherwise. A colour picture comes back 24-bit, for
// blit to convert on the way to its destination; a grey one at the current colour depth.
BITMAP *load_sound_jpeg(const unsigned char *data, long size);
// The file at path, read whole (up to max_bytes) and loaded as above; none when it cannot be
// read, is larger, or is not sound.
BITMAP *load_sound_jpeg_file(const char *path, long max_bytes);
