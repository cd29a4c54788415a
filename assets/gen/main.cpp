// SPDX-License-Identifier: MIT
// assets/gen/main.cpp -- writes every picture and font image the game ships into a staging
// folder, named so that `dat` puts object i at index i, the table pictures into bg/ and the
// desktop icons into a folder of their own.
//
// usage: asset_gen SANS.ttf BOLD.ttf STAGE_DIR BG_DIR ICON_DIR
//   STAGE_DIR/data/NNN_*.bmp|pcx|txt   the 85 objects of data.dat (a .txt is a font script
//                                   naming the grids of its ranges in STAGE_DIR/data/ranges/)
//   STAGE_DIR/mplayer/NNN_*.*      the two skins of mpdata.dat
//   BG_DIR/*.jpg                   the table pictures
//   ICON_DIR/tresselin-N.png       the application icon, N x N for each of ICON_SIZES
#include "generators.h"

#include <allegro.h>
#include <jpgalleg.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

// The two fonts: `dialog_font` for menus, dialogs and the clock, `list_font` for the song list
// and the file browser. The dialog font's digits are one column tighter so that the clock's
// "12:59 PM" fits the 55 pixels the status bar gives it. The list font shows names from the
// disk, so it has the accented letters of most European names besides ASCII.
const GridFontLayout DIALOG_FONT = {13, 16, "0123456789"};
const GridFontLayout LIST_FONT = {11, 14, ""};

bool make_dir(const std::string &path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

std::string object_name(int index, const char *stem, const char *ext)
{
    char buf[64];
    snprintf(buf, sizeof buf, "%03d_%s.%s", index, stem, ext);
    return buf;
}

int failures = 0;

void write_bmp(const Image &img, const std::string &path)
{
    if (!save_bmp24(img, path.c_str())) {
        fprintf(stderr, "asset_gen: cannot write %s\n", path.c_str());
        ++failures;
    }
}

void write_font(Typeface &face, const GridFontLayout &layout, GlyphRange range,
                const std::string &path, const char *what)
{
    GridFontReport r;
    if (!write_grid_font(face, layout, range, path.c_str(), &r)) {
        fprintf(stderr, "asset_gen: cannot write %s\n", path.c_str());
        ++failures;
        return;
    }
    if (r.clipped) {
        fprintf(stderr, "asset_gen: %s loses %d ink pixels outside its cells\n", what, r.clipped);
        ++failures;
    }
}

// A font of several ranges: one grid per range under data/ranges/, and the script `dat` reads
// them through (Allegro's font script: a grid's path, its first and its last character a line).
void write_ranged_font(Typeface &face, const GridFontLayout &layout, const std::string &data,
                       int index, const char *stem, const GlyphRange *ranges, int count)
{
    std::string script;
    for (int i = 0; i < count; ++i) {
        char grid[64];
        snprintf(grid, sizeof grid, "ranges/%03d_%s_%d.pcx", index, stem, i);
        write_font(face, layout, ranges[i], data + grid, stem);
        script += std::string(grid) + " " + std::to_string(ranges[i].first) + " " +
                  std::to_string(ranges[i].last) + "\n";
    }
    const std::string path = data + object_name(index, stem, "txt");
    FILE *f = fopen(path.c_str(), "w");
    const bool written = f && fputs(script.c_str(), f) >= 0;
    if (!(f && fclose(f) == 0 && written)) {
        fprintf(stderr, "asset_gen: cannot write %s\n", path.c_str());
        ++failures;
    }
}

}   // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: %s SANS.ttf BOLD.ttf STAGE_DIR BG_DIR ICON_DIR\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "asset_gen: cannot start Allegro\n");
        return 1;
    }
    jpgalleg_init();
    set_color_depth(32);
    set_color_conversion(COLORCONV_NONE);

    FontSet fonts(argv[1], argv[2]);
    if (!fonts.ok()) {
        fprintf(stderr, "asset_gen: cannot open the DejaVu fonts\n");
        return 1;
    }
    const std::string stage = argv[3], data = stage + "/data/", mplayer = stage + "/mplayer/",
                      bg = std::string(argv[4]) + "/";
    const std::string icons = std::string(argv[5]) + "/";
    if (!make_dir(stage) || !make_dir(data) || !make_dir(data + "ranges") || !make_dir(mplayer) ||
        !make_dir(bg) || !make_dir(icons)) {
        fprintf(stderr, "asset_gen: cannot create the output folders\n");
        return 1;
    }

    for (int code = 0; code < 52; ++code)
        write_bmp(make_card_face(code, fonts), data + object_name(code, "card", "bmp"));
    for (int i = 52; i < CARD_SIZED_PICTURES; ++i)
        write_bmp(make_card_back(i - 52), data + object_name(i, "back", "bmp"));
    write_bmp(make_face_picture(false), data + object_name(70, "face_left", "bmp"));
    write_bmp(make_face_picture(true), data + object_name(71, "face_right", "bmp"));
    write_bmp(make_win_picture(), data + object_name(72, "win", "bmp"));
    write_bmp(make_watermark(), data + object_name(73, "watermark", "bmp"));
    write_bmp(make_about_picture(fonts), data + object_name(74, "about", "bmp"));
    write_bmp(make_arrow_pointer(), data + object_name(75, "arrow", "bmp"));
    write_bmp(make_column_pointer(), data + object_name(76, "column_target", "bmp"));
    write_bmp(make_cell_pointer(), data + object_name(77, "cell_target", "bmp"));
    write_font(fonts.sans, DIALOG_FONT, ASCII_GLYPHS, data + object_name(78, "dialog_font", "pcx"),
               "dialog_font");
    const GlyphRange list_ranges[] = {ASCII_GLYPHS, LATIN_GLYPHS};
    write_ranged_font(fonts.sans, LIST_FONT, data, 79, "list_font", list_ranges, 2);
    write_bmp(make_author_picture(), data + object_name(80, "author", "bmp"));
    // The window's icon is the emblem too, at the sizes the game hands the desktop.
    const int window_icon_sizes[] = {16, 32, 48, 64};
    for (int i = 0; i < 4; ++i) {
        const int size = window_icon_sizes[i];
        write_bmp(make_app_icon(size),
                  data + object_name(81 + i, ("icon" + std::to_string(size)).c_str(), "bmp"));
    }

    write_bmp(make_player_skin(fonts, false), mplayer + object_name(0, "skin", "bmp"));
    if (!save_pcx8_default_palette(make_player_skin(fonts, true),
                                   (mplayer + object_name(1, "skin8", "pcx")).c_str())) {
        fprintf(stderr, "asset_gen: cannot write the 8-bit skin\n");
        ++failures;
    }

    for (int i = 0; i < BACKGROUND_COUNT; ++i) {
        std::string path = bg + BACKGROUNDS[i].file;
        if (!save_jpeg(BACKGROUNDS[i].paint(), path.c_str(), 90)) {
            fprintf(stderr, "asset_gen: cannot write %s\n", path.c_str());
            ++failures;
        }
    }

    for (int size : ICON_SIZES) {
        const std::string path = icons + "tresselin-" + std::to_string(size) + ".png";
        if (!save_png(make_app_icon(size), path.c_str())) {
            fprintf(stderr, "asset_gen: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
