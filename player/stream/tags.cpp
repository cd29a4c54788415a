// SPDX-License-Identifier: MIT
// player/stream/tags.cpp -- see the header.
#include "player/stream/tags.h"

#include "platform/regular_file.h"

#include <cstring>
#include <mpg123.h>
#include <unistd.h>

namespace {

constexpr int ID3_PICTURE_FRONT_COVER = 3;   // APIC type; lame --ti writes 0 ("other")
constexpr int ID3V1_FIELD = 30;              // title, artist, album: fixed, not terminated

// The library's handle, closed however the reading ends.
struct TagHandle {
    mpg123_handle *h = nullptr;
    int fd = -1;
    ~TagHandle()
    {
        if (h) {
            mpg123_close(h);
            mpg123_delete(h);
        }
        if (fd >= 0)
            close(fd);
    }
};

// Bytes an ID3v2 tag at the file's start claims (header, body, footer); 0 for none, -1 for a
// header whose size is not in the format's 7-bits-a-byte form (a damaged tag).
long long claimed_v2_bytes(int fd)
{
    unsigned char h[10];
    if (pread(fd, h, sizeof h, 0) != static_cast<ssize_t>(sizeof h) || memcmp(h, "ID3", 3) != 0)
        return 0;
    if (((h[6] | h[7] | h[8] | h[9]) & 0x80) != 0)
        return -1;
    const long long body = static_cast<long long>(h[6]) << 21 | h[7] << 14 | h[8] << 7 | h[9];
    return 10 + body + ((h[5] & 0x10) != 0 ? 10 : 0);
}

// A text kept when it passes tag_text_ok; else empty.
std::string checked(const char *text, size_t n)
{
    if (n == 0 || n > TAG_TEXT_MAX || !tag_text_ok(text, n))
        return std::string();
    return std::string(text, n);
}

// The first value of a v2 text (v2.4 puts several, NUL-separated; fill counts a terminator,
// and some writers add a second).
std::string first_value(const mpg123_string *s)
{
    if (!s || !s->p || s->fill == 0)
        return std::string();
    return checked(s->p, strnlen(s->p, s->fill));
}

// Every value of a v2 text, split only on NUL: a "/" belongs to names such as "AC/DC".
std::vector<std::string> all_values(const mpg123_string *s)
{
    std::vector<std::string> out;
    if (!s || !s->p)
        return out;
    size_t at = 0;
    while (at < s->fill && out.size() < TAG_ARTISTS_MAX) {
        const size_t n = strnlen(s->p + at, s->fill - at);
        std::string v = checked(s->p + at, n);
        if (!v.empty())
            out.push_back(std::move(v));
        at += n + 1;
    }
    return out;
}

// A v1 field: Latin-1, padded with spaces or NULs. Converted by the library, never passed on
// as it is: its bytes above 0x7f are no UTF-8.
std::string v1_text(const char *field, size_t size)
{
    size_t n = strnlen(field, size);
    while (n > 0 && field[n - 1] == ' ')
        n--;
    if (n == 0)
        return std::string();
    mpg123_string s;
    mpg123_init_string(&s);
    std::string out;
    if (mpg123_store_utf8(&s, mpg123_text_latin1, reinterpret_cast<const unsigned char *>(field),
                          n) &&
        s.p)
        out = checked(s.p, strnlen(s.p, s.fill));
    mpg123_free_string(&s);
    return out;
}

// "7/12", "3" -> the leading number; 0 when there is none or it is absurd.
int track_number(const mpg123_string *s)
{
    if (!s || !s->p)
        return 0;
    int n = 0;
    for (size_t i = 0; i < s->fill && s->p[i] >= '0' && s->p[i] <= '9'; i++) {
        n = n * 10 + (s->p[i] - '0');
        if (n > 9999)
            return 0;
    }
    return n;
}

// What kind of picture the bytes are, read from their first bytes; "" for none we offer.
const char *picture_kind(const unsigned char *d, size_t n)
{
    if (n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff)
        return "jpg";
    if (n >= 8 && memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0)
        return "png";
    if (n >= 6 && (memcmp(d, "GIF87a", 6) == 0 || memcmp(d, "GIF89a", 6) == 0))
        return "gif";
    return "";
}

void take_cover(const mpg123_id3v2 *v2, SongTags &t)
{
    const mpg123_picture *pick = nullptr;
    for (size_t i = 0; i < v2->pictures; i++) {
        const mpg123_picture &pic = v2->picture[i];
        if (!pic.data || pic.size == 0 || pic.size > TAG_PICTURE_MAX ||
            !*picture_kind(pic.data, pic.size))
            continue;
        if (!pick || (pic.type == ID3_PICTURE_FRONT_COVER && pick->type != pic.type))
            pick = &pic;
    }
    if (!pick)
        return;
    t.cover.assign(pick->data, pick->data + pick->size);
    t.cover_ext = picture_kind(pick->data, pick->size);
}

void take_v2(const mpg123_id3v2 *v2, SongTags &t)
{
    t.title = first_value(v2->title);
    t.artists = all_values(v2->artist);
    t.album = first_value(v2->album);
    for (size_t i = 0; i < v2->texts; i++)
        if (memcmp(v2->text[i].id, "TRCK", 4) == 0)
            t.track = track_number(&v2->text[i].text);
    take_cover(v2, t);
}

void take_v1(const mpg123_id3v1 *v1, SongTags &t)
{
    if (memcmp(v1->tag, "TAG", 3) != 0)
        return;
    if (t.title.empty())
        t.title = v1_text(v1->title, ID3V1_FIELD);
    if (t.artists.empty()) {
        std::string a = v1_text(v1->artist, ID3V1_FIELD);
        if (!a.empty())
            t.artists.push_back(std::move(a));
    }
    if (t.album.empty())
        t.album = v1_text(v1->album, ID3V1_FIELD);
    // ID3v1.1: a NUL before the comment's last byte makes that byte the track number.
    if (t.track == 0 && v1->comment[28] == 0 && v1->comment[29] != 0)
        t.track = static_cast<unsigned char>(v1->comment[29]);
}

}   // namespace

bool tag_text_ok(const char *text, size_t n)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text);
    size_t i = 0;
    while (i < n) {
        const unsigned c = s[i];
        const size_t len = c < 0x80         ? 1
                           : (c >> 5) == 6  ? 2
                           : (c >> 4) == 14 ? 3
                           : (c >> 3) == 30 ? 4
                                            : 0;
        if (len == 0 || i + len > n)
            return false;
        unsigned cp = len == 1 ? c : len == 2 ? c & 0x1fu : len == 3 ? c & 0x0fu : c & 0x07u;
        for (size_t k = 1; k < len; k++) {
            if ((s[i + k] & 0xc0) != 0x80)
                return false;
            cp = cp << 6 | (s[i + k] & 0x3fu);
        }
        const unsigned least = len == 1 ? 0 : len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return false;   // overlong forms, surrogates and beyond Unicode are not UTF-8
        if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f))
            return false;   // controls: a title that moves the cursor or rings is no title
        i += len;
    }
    return true;
}

bool read_song_tags(const char *path, SongTags &tags)
{
    tags = SongTags{};
    static bool library_ready = false;
    if (!library_ready) {
        if (mpg123_init() != MPG123_OK)
            return false;
        library_ready = true;
    }
    TagHandle th;
    th.fd = open_regular(path);
    if (th.fd < 0)
        return false;
    // libmpg123 reads a whole v2 tag into memory, whatever size it claims: one that claims
    // more than any real tag holds is stepped over unread (the v1 tag at the end still counts).
    const long long claimed = claimed_v2_bytes(th.fd);
    const bool skip_v2 = claimed < 0 || claimed > TAG_V2_MAX;
    int err = MPG123_OK;
    th.h = mpg123_new(nullptr, &err);
    if (!th.h)
        return true;
    mpg123_param(th.h, MPG123_ADD_FLAGS,
                 MPG123_QUIET | (skip_v2 ? MPG123_SKIP_ID3V2 : MPG123_PICTURE), 0);
    if (mpg123_open_fd(th.h, th.fd) != MPG123_OK)
        return true;
    // The v2 tag is parsed when the first frame's header is looked for; the format call gets
    // there without decoding. Its result does not matter: a file whose audio is damaged may
    // still carry good tags, and a damaged tag leaves the fields empty.
    long rate = 0;
    int channels = 0, encoding = 0;
    mpg123_getformat(th.h, &rate, &channels, &encoding);
    mpg123_id3v1 *v1 = nullptr;
    mpg123_id3v2 *v2 = nullptr;
    if ((mpg123_meta_check(th.h) & MPG123_ID3) == 0 || mpg123_id3(th.h, &v1, &v2) != MPG123_OK)
        return true;
    // The library's strings may move at its next call: everything is copied out now.
    if (v2)
        take_v2(v2, tags);
    if (v1)
        take_v1(v1, tags);
    return true;
}
