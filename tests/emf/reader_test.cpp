// The EMF reader: real drawings read to their end, records handed on with their fields, damage
// named by record, type and offset, and the bitmaps of every form decoded.
#include "tzemf/error.h"
#include "tzemf/reader.h"

#include "emf_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

using tzemf::Reader;
using tztest::EmfBuilder;

// Remembers what reached it: calls by record type, and the last of each kind of record.
class Recorder : public tzemf::Sink {
public:
    std::map<uint32_t, int> calls;
    std::vector<tzemf::Point> points;
    // Set by both the font and the text callback, so it holds a face name or a drawn string,
    // whichever came last.
    std::u16string text;
    std::vector<int32_t> dx;
    tzemf::Bitmap bitmap;
    uint32_t rop = 0;
    std::vector<tzemf::Rect> region;

    void OnHeader(const tzemf::Header&) override { ++calls[tzemf::kHeader]; }
    void OnValue(uint32_t type, int32_t) override { ++calls[type]; }
    void OnPoint(uint32_t type, tzemf::Point) override { ++calls[type]; }
    void OnScale(uint32_t type, int32_t, int32_t, int32_t, int32_t) override { ++calls[type]; }
    void OnTransform(uint32_t type, const tzemf::Xform&, uint32_t) override { ++calls[type]; }
    void OnClipRect(uint32_t type, const tzemf::Rect&) override { ++calls[type]; }
    void OnPoly(uint32_t type, const tzemf::Points& p) override {
        ++calls[type];
        // Only the latest figure is kept, so a test that looks at the points should play a single
        // poly record.
        points.clear();
        for (uint32_t i = 0; i < p.count; ++i) {
            points.push_back(p[i]);
        }
    }
    void OnPolyPoly(uint32_t type, const tzemf::Figures&) override { ++calls[type]; }
    void OnShape(tzemf::Shape, const tzemf::Rect&) override { ++calls[tzemf::kRectangle]; }
    void OnRoundRect(const tzemf::Rect&, tzemf::Size) override { ++calls[tzemf::kRoundRect]; }
    void OnArc(tzemf::ArcKind, const tzemf::Rect&, tzemf::Point, tzemf::Point) override {
        ++calls[tzemf::kArc];
    }
    void OnAngleArc(tzemf::Point, uint32_t, float, float) override { ++calls[tzemf::kAngleArc]; }
    void OnPixel(tzemf::Point, tzemf::ColourRef) override { ++calls[tzemf::kSetPixelV]; }
    void OnPath(uint32_t type) override { ++calls[type]; }
    void OnPen(const tzemf::Pen&) override { ++calls[tzemf::kCreatePen]; }
    void OnBrush(const tzemf::Brush& b) override {
        ++calls[tzemf::kCreateBrushIndirect];
        // Brushes without a pattern leave the bitmap of an earlier record in place. The bitmap is
        // copied, so tests can look at it after playing has ended.
        if (b.pattern != nullptr) {
            bitmap = *b.pattern;
        }
    }
    void OnFont(const tzemf::Font& f) override {
        ++calls[tzemf::kExtCreateFontIndirectW];
        text = f.face;
    }
    void OnPalette(const tzemf::Palette&) override { ++calls[tzemf::kCreatePalette]; }
    void OnRegion(const tzemf::RegionRecord& r) override {
        ++calls[r.type];
        region.clear();
        for (uint32_t i = 0; i < r.region.count; ++i) {
            region.push_back(r.region[i]);
        }
    }
    void OnTransfer(const tzemf::Transfer& t) override {
        ++calls[t.type];
        rop = t.rop;
        if (t.bitmap != nullptr) {
            bitmap = *t.bitmap;
        }
    }
    void OnText(const tzemf::Text& t) override {
        ++calls[t.type];
        text.clear();
        for (uint32_t i = 0; i < t.count; ++i) {
            // The characters arrive as raw UTF-16 bytes, low byte first: 0x41, 0x00 gives the
            // letter A.
            text.push_back(static_cast<char16_t>(t.chars[2 * i] | t.chars[2 * i + 1] << 8));
        }
        dx.clear();
        // Spacing entries are four bytes each. The condition keeps the loop from reading an
        // incomplete one at the end.
        for (std::size_t i = 0; i + 4 <= t.dx.size(); i += 4) {
            dx.push_back(t.dx[i] | t.dx[i + 1] << 8);
        }
    }
};

std::vector<uint8_t> ReadFixture(const std::string& name) {
    // A file that cannot be opened yields an empty vector and no error, so callers have to check
    // for that.
    std::ifstream in(std::string(TZ_EMF_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Plays the whole file; returns the reader's error message, empty when there was none.
std::string Play(const std::vector<uint8_t>& file, Recorder& sink) {
    try {
        // The reader is created inside the try block so that an error thrown by its constructor is
        // returned as a message too. Exceptions of other types pass through and fail the test.
        Reader reader(file);
        while (reader.Next(sink)) {
        }
    } catch (const tzemf::EmfError& error) {
        return error.what();
    }
    return {};
}

TEST(EmfReader, CorpusDrawingsReadToTheirEnd) {
    struct Case {
        const char* file;
        uint32_t type;
        int count;
    };
    const Case cases[] = {
        {"tech-cad-box.libreoffice.emf", tzemf::kPolygon, 310},
        {"tech-cad-box.libreoffice.emf", tzemf::kExtTextOutW, 1},
        {"tech-ctrlbox-layout.fig2dev.emf", tzemf::kPolyline, 130},
        {"tech-ctrlbox-layout.fig2dev.emf", tzemf::kExtTextOutW, 64},
        {"fill-patterns.fig2dev.emf", tzemf::kCreateBrushIndirect, 22},
        {"fill-tango-web-browser.libreoffice.emf", tzemf::kStretchDiBits, 6},
        {"fill-tango-web-browser.libreoffice.emf", tzemf::kPolyBezierTo, 346},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + tzemf::RecordName(c.type));
        // A file with two entries in the table is read again for each of them, and each pass
        // checks the count of one record type.
        const std::vector<uint8_t> file = ReadFixture(c.file);
        ASSERT_FALSE(file.empty());
        Recorder sink;
        // The reader is driven directly and not through Play, because its offset and skipped list
        // are needed afterwards.
        Reader reader(file);
        while (reader.Next(sink)) {
        }
        // The reader must stop exactly at the end of the file, with no bytes left behind the EOF
        // record.
        EXPECT_EQ(reader.offset(), file.size());
        EXPECT_TRUE(reader.skipped().empty());
        EXPECT_EQ(sink.calls[c.type], c.count);
    }
}

TEST(EmfReader, RecordsHandedOnWithTheirFields) {
    EmfBuilder b;
    // POLYLINE16 of negative and positive points.
    b.Begin(tzemf::kPolyline16)
        .Ints({0, 0, 0, 0, 2})
        .Bytes({0xFF, 0xFF, 0x02, 0x00})
        .Bytes({0x00, 0x80, 0xFF, 0x7F});
    b.End();
    // EXTTEXTOUTW of "Ab" with a spacing array.
    b.Begin(tzemf::kExtTextOutW).Ints({0, 0, 0, 0, 1}).Float(1).Float(1);
    // The string offset 76 is the size of the fixed part: 8 bytes of type and size, 5 integers, 2
    // floats and 10 integers. "Ab" takes 4 bytes, so the spacing array starts at 80.
    b.Ints({10, 20, 2, 76, 0, 0, 0, 0, 0, 80}).Bytes({'A', 0, 'b', 0}).Ints({7, 9}).End();
    // A clip region of two rectangles.
    b.Begin(tzemf::kExtSelectClipRgn)
        .Ints({64, 5, 32, 1, 2, 32, 0, 0, 9, 9})
        .Ints({0, 0, 4, 4, 5, 5, 9, 9});
    // The region data counts 64 bytes, a header of 32 and two rectangles of 16 each.
    b.End();
    b.Record(200, {1, 2, 3}); // a type nobody knows
    Recorder sink;
    const std::vector<uint8_t> file = b.Finish();
    ASSERT_EQ(Play(file, sink), "");
    ASSERT_EQ(sink.points.size(), 2u);
    // The bytes FF FF are 0xFFFF, which is -1 when read as a signed 16-bit value. The second point
    // tests both limits, 0x8000 and 0x7FFF.
    EXPECT_EQ(sink.points[0].x, -1);
    EXPECT_EQ(sink.points[0].y, 2);
    EXPECT_EQ(sink.points[1].x, -32768);
    EXPECT_EQ(sink.points[1].y, 32767);
    // The 16-bit record is reported under the type of its 32-bit form, so a sink needs to handle
    // only one of them.
    EXPECT_EQ(sink.calls[tzemf::kPolyline], 1);
    EXPECT_EQ(sink.text, u"Ab");
    EXPECT_EQ(sink.dx, (std::vector<int32_t>{7, 9}));
    ASSERT_EQ(sink.region.size(), 2u);
    EXPECT_EQ(sink.region[1].left, 5);
    EXPECT_EQ(sink.region[1].bottom, 9);

    // Play keeps its reader to itself, so the file is read a second time to get at the list of
    // skipped records.
    Reader reader(file);
    while (reader.Next(sink)) {
    }
    ASSERT_EQ(reader.skipped().size(), 1u);
    EXPECT_EQ(reader.skipped()[0].type, 200u);
    EXPECT_EQ(reader.skipped()[0].count, 1);
    EXPECT_EQ(tzemf::RecordName(200), "type 200");
}

// A file of a header, the records made by `add` and EOF; the first starts at 0x58.
template <typename Add>
std::vector<uint8_t> WithRecord(Add add) {
    EmfBuilder b;
    add(b);
    return b.Finish();
}

TEST(EmfReader, DamageNamedByRecordTypeAndOffset) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::string message;
    };
    // The smallest file, a header of 88 bytes and an EOF record of 20, is the base for the damaged
    // copies below. Each copy breaks one thing, so that the check meant for it is the one that
    // reports.
    auto file = WithRecord([](EmfBuilder&) {});
    auto cut = file;
    cut.resize(cut.size() - 4);
    auto notEmf = file;
    notEmf[0] = 2;
    auto signature = file;
    signature[40] = 'X';
    auto noEof = file;
    noEof.resize(noEof.size() - 20);
    // Byte 48 starts the file size in the header. It is lowered to 88 to match the shortened file,
    // otherwise the reader would report a file cut short and not the missing EOF.
    noEof[48] = static_cast<uint8_t>(noEof.size());
    auto oddSize = file;
    // Offset 88 + 4 is the size field of the EOF record.
    oddSize[88 + 4] = 18;
    auto pastEnd = file;
    // A size of 24 is a valid multiple of 4, but 88 + 24 is 112 and the file has 108 bytes.
    pastEnd[88 + 4] = 24;
    const std::vector<Case> cases = {
        {"cut short", cut,
         "record 1 (HEADER) at offset 0x0: the file is cut short: its header gives 108 bytes, "
         "the file has 104"},
        {"not a metafile", notEmf,
         "record 1 at offset 0x0: not an enhanced metafile: the file starts with a record of "
         "type 2"},
        {"signature", signature,
         "record 1 (HEADER) at offset 0x0: the header's signature is not \" EMF\""},
        {"no EOF", noEof, "record 2 at offset 0x58: the file ends without an EOF record"},
        {"odd size", oddSize,
         "record 2 (EOF) at offset 0x58: a record size of 18 bytes is not a multiple of 4 of "
         "at least 8"},
        {"past the end", pastEnd,
         "record 2 (EOF) at offset 0x58: the record of 24 bytes runs past the end of the file"},
        {"shorter than its fields",
         WithRecord([](EmfBuilder& b) { b.Record(tzemf::kLineTo, {1}); }),
         "record 2 (LINETO) at offset 0x58: a record of 12 bytes, shorter than its 16"},
        {"string past the record", WithRecord([](EmfBuilder& b) {
             b.Begin(tzemf::kExtTextOutW).Ints({0, 0, 0, 0, 1}).Float(1).Float(1);
             // Three characters from offset 76 need 6 bytes and would end at 82, while the record
             // ends at 80.
             b.Ints({10, 20, 3, 76, 0, 0, 0, 0, 0, 0}).Bytes({'A', 0, 'b', 0}).End();
         }),
         "record 2 (EXTTEXTOUTW) at offset 0x58: string runs past the record"},
        {"spacing past the record", WithRecord([](EmfBuilder& b) {
             b.Begin(tzemf::kExtTextOutW).Ints({0, 0, 0, 0, 1}).Float(1).Float(1);
             // Option 0x2000, ETO_PDY in Windows, means a horizontal and a vertical distance for
             // each character. Two characters then need 16 bytes from offset 80, but only 8
             // follow.
             b.Ints({10, 20, 2, 76, 0x2000, 0, 0, 0, 0, 80}).Bytes({'A', 0, 'b', 0}).Ints({1, 2});
             b.End();
         }),
         "record 2 (EXTTEXTOUTW) at offset 0x58: spacing array runs past the record"},
        {"points counted past 32 bits", WithRecord([](EmfBuilder& b) {
             // With 8 bytes per point this count needs 0x100000008 bytes. Cut to 32 bits that is
             // 8, just the one point present, so a size computed in 32 bits would accept the
             // record.
             b.Record(tzemf::kPolyline, {0, 0, 0, 0, 0x20000001, 1, 1});
         }),
         "record 2 (POLYLINE) at offset 0x58: point array runs past the record"},
        {"figures against their total", WithRecord([](EmfBuilder& b) {
             // Two figures of 2 points make 4, against a stated total of 3. The data for all 4
             // points is present, so only the total is wrong.
             b.Record(tzemf::kPolyPolygon16, {0, 0, 0, 0, 2, 3, 2, 2, 0, 0, 0, 0});
         }),
         "record 2 (POLYPOLYGON16) at offset 0x58: figures of 4 points in all, the record says 3"},
        {"region past its bytes", WithRecord([](EmfBuilder& b) {
             // The 48 bytes hold the 32-byte header and one rectangle, but the header announces
             // two, which would take 64.
             b.Record(tzemf::kExtSelectClipRgn, {48, 5, 32, 1, 2, 32, 0, 0, 9, 9, 0, 0, 4, 4});
         }),
         "record 2 (EXTSELECTCLIPRGN) at offset 0x58: region runs past the record"},
        {"too many dashes", WithRecord([](EmfBuilder& b) {
             // Only the count of 17 is given and no dash entries follow, yet the message names the
             // limit, so the count is checked first.
             b.Record(tzemf::kExtCreatePen, {1, 0, 0, 0, 0, 0x10007, 1, 0, 0, 0, 17});
         }),
         "record 2 (EXTCREATEPEN) at offset 0x58: 17 dash entries, more than 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder sink;
        EXPECT_EQ(Play(c.file, sink), c.message);
    }
}

// A STRETCHDIBITS record of one bitmap: header, colour table or masks, bits.
std::vector<uint8_t> Dib(int32_t width, int32_t height, int16_t bits, int32_t compression,
                         std::initializer_list<int32_t> table, std::initializer_list<uint8_t> data,
                         int32_t headerSize = 40, int32_t used = -1) {
    EmfBuilder b;
    const auto tableBytes = static_cast<int32_t>(4 * table.size());
    // The fixed part of the record is 80 bytes: type and size, then 18 integers. The bitmap header
    // follows it directly, then the table and then the bits.
    const int32_t infoAt = 80;
    const int32_t bitsAt = infoAt + headerSize + tableBytes;
    b.Begin(tzemf::kStretchDiBits).Ints({0, 0, 0, 0, 0, 0, 0, 0, width, height});
    b.Ints({infoAt, headerSize + tableBytes, bitsAt, static_cast<int32_t>(data.size()), 0, 0xCC0020,
            width, height});
    // Colour tables as long as the table given, unless the test says otherwise.
    const int32_t entries = used >= 0 ? used : bits <= 8 ? static_cast<int32_t>(table.size()) : 0;
    // The plane count and the bits per pixel are 16-bit fields, packed here into one integer with
    // the planes in the lower half.
    b.Ints({headerSize, width, height, 1 | bits << 16, compression, 0, 0, 0, entries, 0});
    // Longer headers are filled up with zeros. A header of 108 bytes gets 17 additional integers.
    for (int32_t i = 40; i < headerSize; i += 4) {
        b.Int(0);
    }
    b.Ints(table).Bytes(data).End();
    return b.Finish();
}

// Two pixels of 8 bits whose DIB_PAL_COLORS table holds the indices 1 and 13, after a palette
// of red and green is made and, when `select`, selected.
std::vector<uint8_t> PaletteIndexedDib(bool select) {
    EmfBuilder b;
    // Palette entries have red in the lowest byte, so 0x0000FF is red. In the colour tables given
    // to Dib the same number is blue.
    b.Record(tzemf::kCreatePalette, {1, 0x300 | 2 << 16, 0x0000FF, 0x00FF00});
    if (select) {
        b.Record(tzemf::kSelectPalette, {1});
    }
    b.Begin(tzemf::kStretchDiBits).Ints({0, 0, 0, 0, 0, 0, 0, 0, 2, 1});
    // The header length of 44 is 40 plus one integer with two 16-bit indices, which puts the bits
    // at 124. The 1 after the bit count selects DIB_PAL_COLORS.
    b.Ints({80, 44, 124, 4, 1, 0xCC0020, 2, 1});
    b.Ints({40, 2, 1, 1 | 8 << 16, 0, 0, 0, 0, 2, 0}).Int(1 | 13 << 16);
    // Pixel values 0 and 1 pick the table entries 1 and 13, and these in turn are looked up in the
    // palette.
    b.Bytes({0, 1, 0, 0}).End();
    return b.Finish();
}

TEST(EmfReader, BitmapsOfEveryFormDecoded) {
    // Pixels are compared as alpha, red, green, blue. T is fully transparent and marks pixels the
    // bitmap data never set, such as the end of a short run-length row.
    constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, K = 0xFF000000,
                       W = 0xFFFFFFFF, T = 0;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::vector<uint32_t> pixels; // top row first
    };
    // Stored rows run from the bottom up unless the height is negative. In the first case 0xA0 is
    // binary 101, white, black, white, and forms the lower row, while 0x40 gives the upper one.
    // Each row is padded to 4 bytes.
    const std::vector<Case> cases = {
        {"1 bit, bottom-up",
         Dib(3, 2, 1, 0, {0, 0xFFFFFF}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
         {K, W, K, W, K, W}},
        {"4 bits, top-down", Dib(2, -1, 4, 0, {0xFF0000, 0x00FF00}, {0x10, 0, 0, 0}), {G, R}},
        {"8 bits", Dib(1, 1, 8, 0, {0, 0, 0xFF}, {2, 0, 0, 0}), {B}},
        {"16 bits 5-5-5", Dib(2, 1, 16, 0, {}, {0x00, 0x7C, 0x1F, 0x00}), {R, B}},
        {"24 bits", Dib(1, 1, 24, 0, {}, {0x00, 0xFF, 0x00, 0}), {G}},
        {"16 bits of bit fields 5-6-5",
         Dib(1, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0, 0}),
         {G}},
        {"32 bits, a longer header", Dib(1, 1, 32, 0, {}, {0xFF, 0, 0, 0x12}, 108), {B}},
        // From the bottom row: a run of 2, end of line, a literal 3, end of bitmap.
        {"run-length 8",
         Dib(3, 2, 8, 1, {0, 0xFF0000, 0x00FF00}, {2, 1, 0, 0, 0, 3, 2, 2, 1, 0, 0, 1}),
         {G, G, R, R, R, T}},
        // SETDIBITSTODEVICE of one scan line, the second from the bottom of three.
        {"scan lines of a band",
         [] {
             EmfBuilder b;
             b.Begin(tzemf::kSetDiBitsToDevice).Ints({0, 0, 0, 0, 0, 0, 0, 0, 1, 3});
             // The start line of 1 counts from the bottom of the three rows, where the lowest is
             // 0, so the single line lands in the middle. The rows not supplied stay transparent.
             b.Ints({76, 40, 116, 4, 0, 1, 1}).Ints({40, 1, 3, 1 | 24 << 16, 0, 0, 0, 0, 0, 0});
             b.Bytes({0, 0xFF, 0, 0}).End();
             return b.Finish();
         }(),
         {T, G, T}},
        {"run-length 4", Dib(4, 1, 4, 2, {0, 0xFF0000, 0x0000FF}, {4, 0x12, 0, 1}), {R, B, R, B}},
        // Index 13 lies past the selected palette of two colours.
        {"indices into the selected palette", PaletteIndexedDib(true), {G, K}},
        {"indices into the default palette", PaletteIndexedDib(false), {0xFF800000, R}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder sink;
        ASSERT_EQ(Play(c.file, sink), "");
        // Comparing the vectors also checks the number of pixels, so a missing or surplus row
        // fails.
        EXPECT_EQ(sink.bitmap.pixels, c.pixels);
    }
}

TEST(EmfReader, DamagedBitmapsRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::string problem;
    };
    // In the first case a row of 4 pixels takes 12 bytes and two rows take 24, but 3 are given. In
    // the second, 65536 x 65536 is 2 to the power of 32, which would wrap to 0 in a 32-bit count.
    const std::vector<Case> cases = {
        {"bits short", Dib(4, 2, 24, 0, {}, {1, 2, 3}), "bitmap bits of 3 bytes are short of 24"},
        {"too large", Dib(65536, 65536, 1, 0, {0, 0}, {0}),
         "bitmap of 65536 x 65536 pixels is too large"},
        {"bits per pixel", Dib(1, 1, 7, 0, {}, {0}),
         "bitmap of 7 bits per pixel in compression 0 is not supported"},
        {"colour table", Dib(1, 1, 8, 0, {0, 0}, {0}, 40, 256),
         "bitmap colour table of 256 entries runs past the bitmap header"},
        {"run past the bits", Dib(4, 4, 8, 1, {0, 0}, {0, 5, 1, 2}),
         "compressed bitmap runs past its bits at byte 2"},
        {"no size", Dib(0, 1, 8, 0, {0}, {0}), "bitmap of 0 x 1 pixels in 1 planes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder sink;
        // The bitmap record always comes right after the 88-byte header, so the place named in the
        // message is the same for all cases and only the problem differs.
        EXPECT_EQ(Play(c.file, sink), "record 2 (STRETCHDIBITS) at offset 0x58: " + c.problem);
    }
}

} // namespace
