// SPDX-License-Identifier: MIT
// bench/picture_bench.cpp -- what a large photograph costs when it is clicked in the browser and
// when it becomes the table's picture, headless: the preview's decode of the top-left 124 x 124
// pixels into the well, and the table's decode of the corner that covers 800 x 600. Prints the
// median of the runs in seconds and the program's peak resident memory. Targets for a
// 6000 x 4000 progressive JPEG: preview under 0.5 s, table under 1 s, peak under 64 MB.
//
// Usage: picture_bench picture.jpg [runs]
#include "table/screen.h"
#include "video/jpeg_check.h"
#include "video/system.h"

#include <algorithm>
#include <allegro.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F> double timed(F f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}   // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: picture_bench picture.jpg [runs]\n");
        return 2;
    }
    const char *path = argv[1];
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "picture_bench: cannot start the library\n");
        return 1;
    }
    set_color_depth(32);
    screen = create_bitmap(800, 600);
    if (!screen || !create_work_bitmaps()) {
        fprintf(stderr, "picture_bench: cannot make the bitmaps\n");
        return 1;
    }
    BITMAP *well = create_bitmap(124, 124);
    std::vector<double> preview, table;
    bool ok = well != nullptr;
    for (int i = 0; ok && i < runs; i++) {
        preview.push_back(timed([&] {
            BITMAP *pic = load_jpeg_corner_file(path, TABLE_PICTURE_MAX_BYTES, 124, 124);
            ok = pic != nullptr;
            if (pic) {
                blit(pic, well, 0, 0, 0, 0, pic->w, pic->h);
                destroy_bitmap(pic);
            }
        }));
        table.push_back(timed([&] {
            BITMAP *pic = decode_table_picture(path);
            ok = ok && pic != nullptr;
            if (pic) {
                blit(pic, table_image, 0, 0, 0, 0, pic->w, pic->h);
                destroy_bitmap(pic);
            }
        }));
    }
    if (!ok) {
        fprintf(stderr, "picture_bench: %s was refused\n", path);
        return 1;
    }
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    printf("preview (124 x 124): median %.3f s; table (800 x 600): median %.3f s; "
           "peak resident memory %.1f MB (%d runs)\n",
           median(preview), median(table), ru.ru_maxrss / 1024.0, runs);
    return 0;
}
