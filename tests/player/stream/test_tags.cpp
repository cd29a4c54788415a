// SPDX-License-Identifier: MIT
// tests/player/stream/test_tags.cpp -- a song's ID3 tags as the desktop is told them: good tags
// in both versions and encodings, and tags that are damaged, oversized or not UTF-8, which give
// empty fields (the caller then names the song by its file), never bytes the desktop cannot show.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "player/stream/tags.h"
#include "stream_support.h"

namespace {

Bytes text(const std::string &s) { return Bytes(s.begin(), s.end()); }

Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A size written 7 bits a byte, as tag headers and v2.4 frames write it.
Bytes syncsafe(uint32_t n)
{
    return {static_cast<unsigned char>(n >> 21 & 0x7f), static_cast<unsigned char>(n >> 14 & 0x7f),
            static_cast<unsigned char>(n >> 7 & 0x7f), static_cast<unsigned char>(n & 0x7f)};
}

// A frame of an ID3v2.<version> tag: v2.4 writes sizes 7 bits a byte, v2.3 plainly.
Bytes frame(const char *id, const Bytes &body, int version)
{
    const uint32_t n = static_cast<uint32_t>(body.size());
    const Bytes size =
        version == 4
            ? syncsafe(n)
            : Bytes{static_cast<unsigned char>(n >> 24), static_cast<unsigned char>(n >> 16),
                    static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)};
    return Bytes(id, id + 4) + size + Bytes{0, 0} + body;
}

// A text frame: its encoding byte (0 Latin-1, 1 UTF-16 with BOM, 3 UTF-8), then the text.
Bytes text_frame(const char *id, unsigned char encoding, const Bytes &t, int version = 4)
{
    return frame(id, Bytes{encoding} + t, version);
}

// The tag around frames; claimed, when not 0, is the body size its header states.
Bytes tag(int version, const Bytes &frames, uint32_t claimed = 0)
{
    const Bytes head = {'I', 'D', '3', static_cast<unsigned char>(version), 0, 0};
    return head + syncsafe(claimed ? claimed : static_cast<uint32_t>(frames.size())) + frames;
}

// An ID3v1.1 tag: fixed fields, Latin-1, the track in the comment's last byte.
Bytes v1(const std::string &title, const std::string &artist, int track)
{
    Bytes t(128, 0);
    memcpy(t.data(), "TAG", 3);
    memcpy(t.data() + 3, title.data(), std::min<size_t>(title.size(), 30));
    memcpy(t.data() + 33, artist.data(), std::min<size_t>(artist.size(), 30));
    t[126] = static_cast<unsigned char>(track);   // after the comment's 29th byte, a NUL
    t[127] = 255;
    return t;
}

// UTF-16LE with its BOM, from code units.
Bytes utf16(std::initializer_list<uint16_t> units)
{
    Bytes b = {0xff, 0xfe};
    for (uint16_t u : units)
        b.insert(b.end(),
                 {static_cast<unsigned char>(u & 0xff), static_cast<unsigned char>(u >> 8)});
    return b + Bytes{0, 0};
}

SongTags tags_of(const Bytes &front, const Bytes &back = {})
{
    const std::string path = scratch_path("tagged.mp3");
    write_file(path, front + read_file(mp3_path("small.mp3")) + back);
    SongTags t;
    EXPECT_TRUE(read_song_tags(path.c_str(), t));
    return t;
}

TEST(SongTags, TitlesArtistsAlbumAndTrackComeOutAsUtf8OrNotAtAll)
{
    const std::string big(2000, 'x');
    struct Case {
        Bytes front, back;
        std::string title;
        std::vector<std::string> artists;
        int track;
        const char *why;
    };
    // One case a row, as the formatter would not keep them.
    // clang-format off
    const Case cases[] = {
        {tag(4, text_frame("TIT2", 3, text("Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5")) +
                    text_frame("TPE1", 3, text(std::string("AC/DC\0Ann", 9))) +
                    text_frame("TRCK", 0, text("7/12"))),
         {}, "Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5", {"AC/DC", "Ann"}, 7,
         "v2.4 UTF-8; artists split on NUL only, the track's leading number"},
        {tag(3, text_frame("TIT2", 1, utf16({'D', 0xe9, 'j', 0xe0}), 3) +
                    text_frame("TPE1", 0, text("Caf\xe9"), 3)),
         {}, "D\xc3\xa9j\xc3\xa0", {"Caf\xc3\xa9"}, 0, "v2.3 UTF-16 and Latin-1 converted"},
        {{}, v1("D\xe9j\xe0 vu", "Ann", 3), "D\xc3\xa9j\xc3\xa0 vu", {"Ann"}, 3,
         "v1 alone: Latin-1 converted, v1.1 track"},
        {tag(4, text_frame("TIT2", 3, text("From v2"))), v1("From v1", "", 0), "From v2", {}, 0,
         "a v2 field wins over its v1 twin"},
        {tag(4, text_frame("TIT2", 3, text("caf\xe9"))), {}, "", {}, 0,
         "Latin-1 bytes in a frame that says UTF-8: refused"},
        {tag(3, text_frame("TIT2", 1, utf16({'a', 0xd800, 'b'}), 3)), {}, "a", {}, 0,
         "UTF-16 with a lone surrogate: the library stops there, what it gave is well-formed"},
        {tag(4, text_frame("TIT2", 3, text("bell\x07"))), {}, "", {}, 0,
         "a control character: refused"},
        {{}, v1("Bad \x85 byte", "", 0), "", {}, 0, "v1 with a C1 control: refused"},
        {tag(4, text_frame("TIT2", 3, text(big)) + text_frame("TPE1", 3, text("Ann"))), {}, "",
         {"Ann"}, 0, "a title too long to show: refused, the rest kept"},
        {tag(4, text_frame("TIT2", 3, text("Unread")), 0x0fffffff), v1("From v1", "", 0),
         "From v1", {}, 0, "a tag claiming 256 MB is stepped over; v1 still read"},
        {tag(4, text_frame("TIT2", 3, text("Cut")), 100000), {}, "", {}, 0,
         "a tag claiming more than the file holds"},
        {tag(4, Bytes(46, 0xff) + text_frame("TIT2", 3, text("Hidden"))), {}, "", {}, 0,
         "frame headers overwritten"},
        {Bytes{'I', 'D', '3', 4, 0, 0, 0x80, 0x80, 0x80, 0x80} + text_frame("TIT2", 3, text("x")),
         {}, "", {}, 0, "a size that is not 7 bits a byte"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const SongTags t = tags_of(c.front, c.back);
        EXPECT_EQ(t.title, c.title);
        EXPECT_EQ(t.artists, c.artists);
        EXPECT_EQ(t.track, c.track);
    }
}

TEST(SongTags, TheFrontCoverIsPreferredAndOversizedOrUnknownPicturesLeftOut)
{
    const Bytes png = Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'} + Bytes(100, 7);
    const Bytes jpeg = Bytes{0xff, 0xd8, 0xff, 0xe0} + Bytes(200, 9);
    // APIC: encoding, mime type, NUL, picture type, description, NUL, bytes.
    auto apic = [](const char *mime, unsigned char type, const Bytes &data) {
        return frame("APIC", Bytes{0} + text(mime) + Bytes{0, type} + text("d") + Bytes{0} + data,
                     4);
    };
    struct Case {
        Bytes frames;
        Bytes cover;
        const char *ext;
        const char *why;
    };
    const Case cases[] = {
        {apic("image/png", 0, png) + apic("image/jpeg", 3, jpeg), jpeg, "jpg",
         "type 3, the front cover, over the first"},
        {apic("image/png", 0, png), png, "png", "else the first"},
        {apic("image/jpeg", 3, Bytes(300, 1)), {}, "", "bytes of no known picture kind"},
        {apic("image/jpeg", 3, jpeg + Bytes(TAG_PICTURE_MAX, 0)), {}, "", "too large"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const SongTags t = tags_of(tag(4, c.frames));
        EXPECT_EQ(t.cover, c.cover);
        EXPECT_STREQ(t.cover_ext, c.ext);
    }
}

// Tags bent at random: whatever comes out is fit to show, and nothing crashes (the sanitizers
// watch the reading).
TEST(SongTags, DamagedTagsNeverGiveTextTheDesktopCannotShow)
{
    const Bytes good =
        tag(3, text_frame("TIT2", 1, utf16({'D', 0xe9, 'j', 0xe0}), 3) +
                   text_frame("TPE1", 3, text(std::string("A\0B", 3))) +
                   text_frame("TALB", 0, text("Alb\xe9")) + text_frame("TRCK", 0, text("3/9")));
    std::mt19937 rng(33);
    for (int round = 0; round < 200; round++) {
        Bytes bent = good;
        const int hits = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < hits; k++)
            bent[10 + rng() % (bent.size() - 10)] = static_cast<unsigned char>(rng());
        const SongTags t = tags_of(bent, round % 2 ? v1("V1 \xe9", "\x90", 1) : Bytes{});
        for (const std::string *s : {&t.title, &t.album})
            EXPECT_TRUE(tag_text_ok(s->data(), s->size())) << "round " << round;
        for (const std::string &a : t.artists)
            EXPECT_TRUE(!a.empty() && tag_text_ok(a.data(), a.size())) << "round " << round;
    }
}

TEST(SongTags, AFileThatIsNoRegularFileIsNotRead)
{
    SongTags t;
    t.title = "stale";
    EXPECT_FALSE(read_song_tags(scratch_path("missing.mp3").c_str(), t));
    EXPECT_FALSE(read_song_tags("/dev/zero", t));
    EXPECT_TRUE(t.title.empty());
}

TEST(SongTags, TextChecksFollowUtf8)
{
    struct Case {
        const char *s;
        bool ok;
        const char *why;
    };
    const Case cases[] = {
        {"plain", true, "ASCII"},
        {"\xc3\xa9\xe6\x97\xa5\xf0\x9f\x8e\xb5", true, "two, three and four bytes"},
        {"\xc3", false, "cut inside a character"},
        {"\xc0\xaf", false, "overlong"},
        {"\xed\xa0\x80", false, "a surrogate"},
        {"\xf4\x90\x80\x80", false, "beyond Unicode"},
        {"a\tb", false, "a tab is a control"},
        {"\xc2\x85", false, "C1 control NEL"},
        {"\x7f", false, "DEL"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tag_text_ok(c.s, strlen(c.s)), c.ok) << c.why;
}

}   // namespace
