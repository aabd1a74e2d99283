/*
 * Checks the parser of compiled resource files and the matching of resource ids, using files built
 * byte by byte in memory. The Put functions append little-endian fields, Entry assembles one
 * resource from them, and File joins entries behind the empty one that starts such a file. The
 * damage tests depend on the exact offsets this layout produces, so a change to Entry moves the
 * positions they patch.
 */
#include "resfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tzwide.h"

namespace {

using tzplatform::ParseResFile;
using tzplatform::ResourceEntry;
using Bytes = std::vector<BYTE>;

// Low byte first whatever the host's byte order: 0x0409 becomes 09 04.
void PutWord(Bytes& out, WORD value) {
    out.push_back(BYTE(value));
    out.push_back(BYTE(value >> 8));
}

void PutDword(Bytes& out, DWORD value) {
    PutWord(out, WORD(value));
    PutWord(out, WORD(value >> 16));
}

void PadToDword(Bytes& out) {
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
}

// A type or name: a number, or a string when text is given.
struct Id {
    WORD number;
    std::u16string text;
};

void PutId(Bytes& out, const Id& id) {
    // Empty text selects the number form, the marker 0xffff followed by the number. A string is
    // written as its units and a closing zero instead.
    if (id.text.empty()) {
        PutWord(out, 0xffff);
        PutWord(out, id.number);
        return;
    }
    for (char16_t unit : id.text) {
        PutWord(out, unit);
    }
    PutWord(out, 0);
}

// One entry as the resource compiler writes it.
Bytes Entry(const Id& type, const Id& name, const std::string& data, WORD language = 0x0409) {
    // The header is built on its own because its length has to be written in front of it.
    Bytes header;
    PutId(header, type);
    PutId(header, name);
    // For BLOB and ODD the ids take 10 + 8 = 18 bytes and are padded to 20. Padding within the
    // header alone is enough, since the 8 bytes put in front of it later keep the alignment.
    PadToDword(header);
    PutDword(header, 0);
    PutWord(header, 0x1030);
    PutWord(header, language);
    PutDword(header, 0);
    PutDword(header, 0);
    Bytes out;
    PutDword(out, DWORD(data.size()));
    // The stored header size also counts the two size fields themselves, hence the 8.
    PutDword(out, DWORD(header.size() + 8));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), data.begin(), data.end());
    PadToDword(out);
    return out;
}

Bytes File(std::initializer_list<Bytes> entries) {
    Bytes out = Entry({0, u""}, {0, u""}, "", 0);
    for (const Bytes& entry : entries) {
        out.insert(out.end(), entry.begin(), entry.end());
    }
    return out;
}

void SetDword(Bytes& file, size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i) {
        file[at + i] = BYTE(value >> (8 * i));
    }
}

// Size of the leading empty entry: 8 bytes of sizes, 4 each for the numeric type and name, and 16
// for the fixed fields, with no data.
constexpr size_t kFirstEntry = 32;

TEST(ResFile, ReadsEntriesWithNumbersAndStrings) {
    Bytes file =
        File({Entry({258, u""}, {3328, u""}, "block"),
              Entry({0, u"BLOB"}, {0, u"ODD"}, "xyz", 0x0411), Entry({6, u""}, {1, u""}, "")});
    std::vector<ResourceEntry> entries;
    ASSERT_TRUE(ParseResFile(file, entries));
    ASSERT_EQ(entries.size(), 3u) << "without the leading empty entry";
    EXPECT_EQ(entries[0].type.number, 258);
    EXPECT_EQ(entries[0].name.number, 3328);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries[0].data), entries[0].size),
              "block");
    EXPECT_EQ(entries[1].type.text, u"BLOB");
    EXPECT_EQ(entries[1].name.text, u"ODD") << "odd-length names are padded";
    EXPECT_EQ(entries[1].language, 0x0411);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries[1].data), entries[1].size), "xyz");
    EXPECT_EQ(entries[2].size, 0u);
}

TEST(ResFile, AcceptsAnEmptyFileAndAMissingFinalPad) {
    std::vector<ResourceEntry> entries;
    EXPECT_TRUE(ParseResFile(Bytes(), entries));
    EXPECT_TRUE(entries.empty());
    Bytes file = File({Entry({10, u""}, {1, u""}, "abc")});
    // The three bytes of "abc" get one byte of padding; dropping it leaves a file that ends right
    // after its data.
    file.pop_back();
    ASSERT_TRUE(ParseResFile(file, entries));
    EXPECT_EQ(entries.size(), 1u);
}

TEST(ResFile, RejectsDamagedFiles) {
    const Bytes good =
        File({Entry({258, u""}, {3328, u""}, "block"), Entry({0, u"BLOB"}, {7, u""}, "x")});
    // The first real entry takes 32 bytes of header, 5 of data and 3 of padding, so the second
    // starts at 32 + 40 = 72. Its own header is 40 bytes long.
    size_t second = kFirstEntry + Entry({258, u""}, {3328, u""}, "block").size();
    struct Case {
        const char* label;
        void (*damage)(Bytes&, size_t second);
    };
    // The offsets follow from that layout. Cutting at kFirstEntry + 36 leaves 4 of the 5 bytes of
    // "block"; 28 is below the 32 bytes of the smallest header, and 34 is no multiple of 4.
    const Case cases[] = {
        {"cut inside the sizes", [](Bytes& f, size_t at) { f.resize(at + 6); }},
        {"cut inside the header", [](Bytes& f, size_t at) { f.resize(at + 20); }},
        {"cut inside the data", [](Bytes& f, size_t) { f.resize(kFirstEntry + 36); }},
        {"data beyond the file", [](Bytes& f, size_t at) { SetDword(f, at, 0xfffffff0); }},
        {"header beyond the file", [](Bytes& f, size_t at) { SetDword(f, at + 4, 0x7ffffff0); }},
        {"header too small", [](Bytes& f, size_t at) { SetDword(f, at + 4, 28); }},
        {"header not aligned", [](Bytes& f, size_t at) { SetDword(f, at + 4, 34); }},
        {"name runs into the trailer",
         [](Bytes& f, size_t at) {
             // This overwrites the whole header after the sizes, so the type string finds no
             // closing zero before the header ends.
             for (size_t i = at + 8; i < at + 40; ++i) {
                 f[i] = 'A';
             }
         }},
        {"empty string name",
         [](Bytes& f, size_t at) {
             // Clearing the first unit of "BLOB" turns the type into a string of length zero.
             f[at + 8] = 0;
             f[at + 9] = 0;
         }},
        {"stray bytes at the end",
         [](Bytes& f, size_t) {
             // Four bytes are too few for the two size fields that an entry starts with.
             f.insert(f.end(), {1, 2, 3, 4});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes file = good;
        c.damage(file, second);
        // Starting with one element proves that a failed parse empties the output instead of
        // leaving it alone.
        std::vector<ResourceEntry> entries(1);
        EXPECT_FALSE(ParseResFile(file, entries));
        EXPECT_TRUE(entries.empty()) << "nothing half-read";
    }
}

TEST(ResFile, MatchesNumbersStringsAndNumberStrings) {
    const tzplatform::ResourceId number{258, u""};
    const tzplatform::ResourceId text{0, u"BLOB"};
    struct Case {
        const tzplatform::ResourceId& id;
        LPCWSTR wanted;
        bool matches;
    };
    // "#" and digits stand for a number, with leading zeros allowed; without "#" the digits are
    // plain text. 65794 is 65536 + 258 and must not wrap round to 258. The last row passes a
    // number of 0, which must not match the unused number field of a string id.
    const Case cases[] = {
        {number, MAKEINTRESOURCEW(258), true},
        {number, MAKEINTRESOURCEW(259), false},
        {number, TZW("#258"), true},
        {number, TZW("#0258"), true},
        {number, TZW("#65794"), false},
        {number, TZW("258"), false},
        {number, TZW("#"), false},
        {text, TZW("blob"), true},
        {text, TZW("BLOB"), true},
        {text, TZW("BLO"), false},
        {text, MAKEINTRESOURCEW(0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tzplatform::Matches(c.id, c.wanted), c.matches);
    }
}

} // namespace
