// SPDX-License-Identifier: MIT
// player/stream/frame_count.h -- the frames of a song file counted, for songs whose first frame
// carries no Xing or Info header.
//
// Without that header the length and the seek positions could only be guessed from the file size
// and the first frame, which for a variable-bitrate file is wrong by any amount (a quiet start
// encodes in small frames). Counting reads the four header bytes of each frame and steps over
// the bodies, so a 10 MB file takes a few milliseconds.
#pragma once

#include <cstdint>

#include "player/stream/mp3stream.h"

// Counts the frames of the file open at fd from byte offset start (the first frame), up to the
// first place where no frame of the same version and sampling frequency follows (a trailing tag,
// the end, or damage that no frame within MP3_RESYNC_WINDOW bytes gets past). A frame cut off by
// the end of the file is not counted. On success fills table as a Xing header would be: the
// frame count, the bytes they span from start, and a table of contents of 100 entries (the byte
// position, in 1/256ths of the span, at which each hundredth of the frames begins). False when no
// frame was found at start or the file cannot be read.
bool count_frames(int fd, int64_t start, XingHeader *table);
