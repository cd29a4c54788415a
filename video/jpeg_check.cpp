// SPDX-License-Identifier: MIT
// video/jpeg_check.cpp -- libjpeg decodes the rows down to the corner shown and, across, only
// the blocks that cover it (jpeg_crop_scanline); a sequential picture is left unread after
// them.
//
// A progressive picture cannot be left unread: every row is refined scan after scan, and
// libjpeg keeps the coefficients of the whole picture until the last scan is in (72 to 144 MB
// for a 24-megapixel photograph). So libjpeg is handed the file with the frame header saying the
// picture is only as tall as the rows shown, plus one row of blocks for the upsampling around
// the last of them: every scan then codes exactly those rows first, libjpeg keeps those alone
// and passes over the rest of each scan as bytes before the next marker. The rows it decodes
// are the same as a full decode's, since nothing above a row depends on what lies below the
// next row of blocks.
#include "video/jpeg_check.h"

#include "platform/heap.h"
#include "platform/regular_file.h"

#include <algorithm>
#include <allegro.h>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace {

constexpr size_t SOURCE_BLOCK = 64 * 1024;

// Where the frame header lies in the file and what it says, as far as cutting it short needs.
struct Frame {
    long height_at = -1;   // file offset of the two bytes of the picture's height
    long height = 0;       // as the header says it; the rows kept once it is cut short
    int max_v = 1;         // largest vertical sampling factor: rows of blocks come 8 * this high
    int max_h = 1;
    bool progressive = false;
};

int get2(FILE *f)
{
    const int hi = getc(f), lo = getc(f);
    return hi == EOF || lo == EOF ? -1 : (hi << 8) | lo;
}

// Walks the marker segments from the start of the file to the frame header. False when the
// walk meets anything unexpected: the picture is then decoded as it stands, and libjpeg says
// what is wrong with it.
bool find_frame(FILE *f, Frame &out)
{
    if (getc(f) != 0xFF || getc(f) != 0xD8)
        return false;
    for (;;) {
        if (getc(f) != 0xFF)
            return false;
        int m;
        do
            m = getc(f);
        while (m == 0xFF);
        if (m == EOF || m == 0xD9 || m == 0xDA)
            return false;   // the end, or a scan, before any frame
        if (m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7))
            continue;   // markers without a segment
        const int len = get2(f);
        if (len < 2)
            return false;
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (!frame) {
            if (fseek(f, len - 2, SEEK_CUR) != 0)
                return false;
            continue;
        }
        if (len < 8 || getc(f) == EOF)   // the sample precision
            return false;
        out.height_at = ftell(f);
        out.height = get2(f);
        const int width = get2(f), components = getc(f);
        if (out.height_at < 0 || out.height < 0 || width < 0 || components == EOF ||
            len < 8 + 3 * components)
            return false;
        for (int i = 0; i < components; i++) {
            getc(f);   // the component's id
            const int hv = getc(f);
            if (getc(f) == EOF)
                return false;
            out.max_h = std::max(out.max_h, hv >> 4);
            out.max_v = std::max(out.max_v, hv & 15);
        }
        out.progressive = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
        return true;
    }
}

// A stdio source that puts `patch` in place of the two bytes at patch_at as they pass.
struct Source {
    jpeg_source_mgr pub;   // first: libjpeg hands back a pointer to it
    FILE *file;
    long at;               // file offset of buffer[0]
    size_t filled;         // bytes of the file in buffer
    long patch_at;         // -1: nothing replaced
    JOCTET patch[2];
    JOCTET buffer[SOURCE_BLOCK];
};

void source_init(j_decompress_ptr) {}
void source_term(j_decompress_ptr) {}

boolean source_fill(j_decompress_ptr d)
{
    Source *s = reinterpret_cast<Source *>(d->src);
    s->at += static_cast<long>(s->filled);
    s->filled = fread(s->buffer, 1, SOURCE_BLOCK, s->file);
    size_t n = s->filled;
    if (n == 0) {
        // As libjpeg's own sources do: say so, then end the picture where it stops.
        WARNMS(d, JWRN_JPEG_EOF);
        s->buffer[0] = 0xFF;
        s->buffer[1] = JPEG_EOI;
        n = 2;
    }
    for (int i = 0; i < 2 && s->patch_at >= 0; i++) {
        const long off = s->patch_at + i - s->at;
        if (off >= 0 && off < static_cast<long>(s->filled))
            s->buffer[off] = s->patch[i];
    }
    s->pub.next_input_byte = s->buffer;
    s->pub.bytes_in_buffer = n;
    return TRUE;
}

void source_skip(j_decompress_ptr d, long count)
{
    jpeg_source_mgr *src = d->src;
    while (count > 0) {
        if (src->bytes_in_buffer == 0)
            source_fill(d);
        const long n = std::min(count, static_cast<long>(src->bytes_in_buffer));
        src->next_input_byte += n;
        src->bytes_in_buffer -= static_cast<size_t>(n);
        count -= n;
    }
}

struct Complaints {
    jpeg_error_mgr mgr;   // first: libjpeg hands back a pointer to it
    jmp_buf out;
    int warnings;
    bool cut_short;   // the frame header was cut short: bytes past its rows are expected
};

void on_error(j_common_ptr c) { longjmp(reinterpret_cast<Complaints *>(c->err)->out, 1); }

void on_message(j_common_ptr c, int level)
{
    Complaints *complaints = reinterpret_cast<Complaints *>(c->err);
    if (level >= 0)
        return;
    if (complaints->cut_short && c->err->msg_code == JWRN_EXTRANEOUS_DATA)
        return;
    complaints->warnings++;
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

// The corner of the picture read from src, whose frame header is as described; no C++ object
// with a destructor lives here, and nothing set before the setjmp changes after it, since an
// error jumps straight back there.
BITMAP *decode_corner(Source *source, const Frame &frame, bool cut_short, int max_w, int max_h)
{
    jpeg_decompress_struct d;
    Complaints complaints;
    d.err = jpeg_std_error(&complaints.mgr);
    complaints.mgr.error_exit = on_error;
    complaints.mgr.emit_message = on_message;
    complaints.mgr.output_message = quiet;
    complaints.warnings = 0;
    complaints.cut_short = cut_short;
    // Freed on both ways out, the jump included.
    JSAMPLE *volatile row = nullptr;
    BITMAP *volatile pic = nullptr;
    if (setjmp(complaints.out)) {
        free(row);
        if (pic)
            destroy_bitmap(pic);
        jpeg_destroy_decompress(&d);
        return nullptr;
    }
    jpeg_create_decompress(&d);
    d.mem->max_memory_to_use = JPEG_DECODE_MEMORY;
    d.src = &source->pub;
    bool ok = jpeg_read_header(&d, TRUE) == JPEG_HEADER_OK && form_handled(d);
    // The header libjpeg read must be the one the walk found, or the cut went somewhere else.
    if (ok && cut_short)
        ok = d.progressive_mode && static_cast<long>(d.image_height) == frame.height;
    if (ok) {
        d.out_color_space = JCS_RGB;   // grey pictures too: they are shown as their greys
        jpeg_start_decompress(&d);
        const int w = static_cast<int>(std::min<JDIMENSION>(d.output_width, max_w));
        const int h = static_cast<int>(std::min<JDIMENSION>(d.output_height, max_h));
        // One more column of blocks than shown: the upsampling of the last column shown then
        // sees its right-hand neighbours, as in a full decode.
        JDIMENSION x0 = 0;
        JDIMENSION cols = std::min<JDIMENSION>(d.output_width, w + 16L * frame.max_h);
        if (cols < d.output_width)
            jpeg_crop_scanline(&d, &x0, &cols);
        row = static_cast<JSAMPLE *>(malloc(static_cast<size_t>(d.output_width) * 3));
        pic = create_bitmap_ex(24, w, h);
        ok = row && pic;
        for (int y = 0; ok && y < h; y++) {
            JSAMPROW r = row;
            ok = jpeg_read_scanlines(&d, &r, 1) == 1;
            for (int x = 0; ok && x < w; x++)
                _putpixel24(pic, x, y, makecol24(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
        }
    }
    free(row);
    jpeg_destroy_decompress(&d);
    if (!ok || complaints.warnings != 0) {
        if (pic)
            destroy_bitmap(pic);
        return nullptr;
    }
    return pic;
}

BITMAP *corner_from(FILE *f, int max_w, int max_h)
{
    if (!f || max_w <= 0 || max_h <= 0)
        return nullptr;
    Frame frame;
    const bool found = find_frame(f, frame);
    if (fseek(f, 0, SEEK_SET) != 0)
        return nullptr;
    bool cut_short = false;
    if (found && frame.progressive) {
        const long block_rows = 8L * frame.max_v;
        const long kept = ((max_h + block_rows - 1) / block_rows + 1) * block_rows;
        if (kept < frame.height) {
            cut_short = true;
            frame.height = kept;
        }
    }
    Source *source = static_cast<Source *>(malloc(sizeof(Source)));
    if (!source)
        return nullptr;
    source->pub.init_source = source_init;
    source->pub.fill_input_buffer = source_fill;
    source->pub.skip_input_data = source_skip;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = source_term;
    source->pub.next_input_byte = nullptr;
    source->pub.bytes_in_buffer = 0;
    source->file = f;
    source->at = 0;
    source->filled = 0;
    source->patch_at = cut_short ? frame.height_at : -1;
    source->patch[0] = static_cast<JOCTET>(frame.height >> 8);
    source->patch[1] = static_cast<JOCTET>(frame.height & 0xFF);
    BITMAP *pic;
    {
        // libjpeg asks for its tables in big blocks and fills them; from the system they come
        // zeroed and go back whole afterwards.
        FreshMappedBlocks fresh;
        pic = decode_corner(source, frame, cut_short, max_w, max_h);
    }
    free(source);
    return pic;
}

}   // namespace

BITMAP *load_jpeg_corner(const unsigned char *data, long size, int max_w, int max_h)
{
    if (!data || size < 4)
        return nullptr;
    FILE *f = fmemopen(const_cast<unsigned char *>(data), static_cast<size_t>(size), "rb");
    BITMAP *pic = corner_from(f, max_w, max_h);
    if (f)
        fclose(f);
    return pic;
}

BITMAP *load_jpeg_corner_file(const char *path, long max_bytes, int max_w, int max_h)
{
    FILE *f = fopen_regular(path);
    if (!f)
        return nullptr;
    struct stat st;
    BITMAP *pic = nullptr;
    if (fstat(fileno(f), &st) == 0 && st.st_size >= 4 && st.st_size <= max_bytes)
        pic = corner_from(f, max_w, max_h);
    fclose(f);
    return pic;
}
