// SPDX-License-Identifier: MIT
// video/jpeg_check.h -- JPEG pictures for the table and the browser's preview, decoded by
// libjpeg, and only as much of them as is shown: the preview shows a picture's top-left
// 124 x 124 pixels and the table tiles its picture from the top-left corner, so neither needs
// the rest. A 24-megapixel photograph then costs a fraction of a second and a few megabytes
// instead of seconds and hundreds of megabytes.
//
// A picture is refused, never half shown, when libjpeg complains about what it read of it
// (an error or a warning), when its form is not one the game takes (8 bits, Huffman coded,
// grey or three components, sampling factors 1 or 2), or when decoding its corner would need
// more than JPEG_DECODE_MEMORY.
#pragma once

struct BITMAP;

// What libjpeg may keep for one picture. A progressive picture is held whole as coefficients
// until its last scan; only the rows down to the corner are kept, so this bounds pictures that
// are very wide rather than very large.
constexpr long JPEG_DECODE_MEMORY = 40L * 1024 * 1024;

// The top-left corner of the picture, min(width, max_w) x min(height, max_h) pixels, as a
// 24-bit bitmap for blit to convert on the way to its destination (grey pictures too, as
// their own greys); none when the bytes are not such a picture.
BITMAP *load_jpeg_corner(const unsigned char *data, long size, int max_w, int max_h);
// The same for the file at path, which is opened only when it is a regular file of at most
// max_bytes: a FIFO or a device in its place is refused at once, never waited on.
BITMAP *load_jpeg_corner_file(const char *path, long max_bytes, int max_w, int max_h);
