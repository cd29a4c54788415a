// video/jpeg_check.cpp -- libjpeg reads the picture at an eighth of its size (every byte of the
// coded data is still decoded, only the last transform is cheap), counting its complaints.
#include "video/jpeg_check.h"

#include "platform/heap.h"

#include <allegro.h>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <jpgalleg.h>
#include <vector>

namespace {

struct Complaints {
    jpeg_error_mgr mgr;   // first: libjpeg hands back a pointer to it
    jmp_buf out;
    int warnings;
};

void on_error(j_common_ptr c) { longjmp(reinterpret_cast<Complaints *>(c->err)->out, 1); }

void on_message(j_common_ptr c, int level)
{
    if (level < 0)
        reinterpret_cast<Complaints *>(c->err)->warnings++;
}

void quiet(j_common_ptr) {}

bool form_handled(const jpeg_decompress_struct &d)
{
    if (d.data_precision != 8 || d.arith_code || (d.num_components != 1 && d.num_components != 3) ||
        d.image_width == 0 || d.image_height == 0)
        return false;
    for (int i = 0; i < d.num_components; i++) {
        const jpeg_component_info &c = d.comp_info[i];
        if (c.h_samp_factor < 1 || c.h_samp_factor > 2 || c.v_samp_factor < 1 ||
            c.v_samp_factor > 2)
            return false;
    }
    return true;
}

}   // namespace

bool jpeg_sound(const unsigned char *data, long size)
{
    if (!data || size < 4)
        return false;
    jpeg_decompress_struct d;
    Complaints complaints;
    d.err = jpeg_std_error(&complaints.mgr);
    complaints.mgr.error_exit = on_error;
    complaints.mgr.emit_message = on_message;
    complaints.mgr.output_message = quiet;
    complaints.warnings = 0;
    JSAMPLE *volatile row = nullptr;   // freed on both ways out, the jump included
    if (setjmp(complaints.out)) {
        free(row);
        jpeg_destroy_decompress(&d);
        return false;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, data, static_cast<unsigned long>(size));
    bool ok = jpeg_read_header(&d, TRUE) == JPEG_HEADER_OK && form_handled(d);
    if (ok) {
        d.scale_num = 1;
        d.scale_denom = 8;
        d.dct_method = JDCT_IFAST;
        d.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&d);
        row = static_cast<JSAMPLE *>(
            malloc(static_cast<size_t>(d.output_width) * d.output_components));
        ok = row != nullptr;
        while (ok && d.output_scanline < d.output_height) {
            JSAMPROW r = row;
            ok = jpeg_read_scanlines(&d, &r, 1) == 1;
        }
        if (ok)
            jpeg_finish_decompress(&d);
    }
    free(row);
    jpeg_destroy_decompress(&d);
    return ok && complaints.warnings == 0;
}

BITMAP *load_sound_jpeg(const unsigned char *data, long size)
{
    if (!jpeg_sound(data, size) || size > 0x7fffffffL)
        return nullptr;
    // Decoded as the file holds it. A colour picture stays 24-bit and is converted by the blit
    // that draws it, a pass over pixels copied anyway, rather than by the loader into a second,
    // screen-depth copy.
    PALETTE greys;
    BITMAP *pic;
    const int conversion = get_color_conversion();
    set_color_conversion(COLORCONV_NONE);
    {
        // The loader asks for megabytes of zeroed tables and touches a fraction of them.
        FreshMappedBlocks fresh;
        pic = load_memory_jpg(const_cast<unsigned char *>(data), static_cast<int>(size), greys);
    }
    set_color_conversion(conversion);
    if (pic && (pic->w <= 0 || pic->h <= 0)) {
        destroy_bitmap(pic);
        pic = nullptr;
    }
    // A grey picture comes as palette indices into its own ramp of greys, which no later blit
    // would know: it is converted here, through that ramp.
    if (pic && bitmap_color_depth(pic) == 8 && get_color_depth() != 8) {
        BITMAP *converted = create_bitmap(pic->w, pic->h);
        if (converted) {
            select_palette(greys);
            blit(pic, converted, 0, 0, 0, 0, pic->w, pic->h);
            unselect_palette();
        }
        destroy_bitmap(pic);
        pic = converted;
    }
    return pic;
}

BITMAP *load_sound_jpeg_file(const char *path, long max_bytes)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return nullptr;
    std::vector<unsigned char> bytes;
    unsigned char buf[65536];
    size_t n;
    bool ok = true;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        if (static_cast<long>(bytes.size() + n) > max_bytes) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ok = ok && !ferror(f);
    fclose(f);
    return ok ? load_sound_jpeg(bytes.data(), static_cast<long>(bytes.size())) : nullptr;
}
