// Block transfers and paints as HP-GL/2: the steps of a ROP3 as merged rectangle fills and
// pictures, the clip rectangles in the page's scan order, the paint of a complex region as its
// outline, and the proportional clipping of stretched transfers.
#include "render/vector/blocktransfers.h"
#include "render/vector/stretchspans.h"

#include "render/vector/attributes.h"
#include "render/vector/brushes.h"
#include "vector_fixture.h"

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

using tzvector::Span;

// Tests make a call on dev and then read Taken(), which hands over the bytes written since the
// last reading, so any setup output has to be read away before the part that is compared.
// Surfaces, clips and translations from the helpers are kept in lists and live until TearDown, so
// a test must not delete them itself.
class BlockTransferTest : public tzrendertest::VectorFixture {
protected:
    void SetUp() override {
        VectorFixture::SetUp();
        // Pictures are written only for a page with this flag.
        dev->writer.jobFlags |= tzrender::kVectorPagePrimary;
    }
    void TearDown() override {
        for (HSURF s : surfaces_) {
            EngDeleteSurface(s);
        }
        for (CLIPOBJ* c : clips_) {
            EngDeleteClip(c);
        }
        for (XLATEOBJ* x : xlates_) {
            TzGdiDeleteXlate(x);
        }
        VectorFixture::TearDown();
    }
    // A 24-bit bitmap of width x height pixels, all of one colour (0xBBGGRR).
    SURFOBJ* Bitmap(LONG width, LONG height, ULONG colour = 0xFFFFFF) {
        // Rows are padded to a multiple of four bytes: 3 pixels are 9 bytes and get a stride of
        // 12, while 4 pixels are 12 bytes and need no padding.
        const LONG stride = (width * 3 + 3) & ~3;
        HSURF s = reinterpret_cast<HSURF>(
            EngCreateBitmap({width, height}, stride, BMF_24BPP, BMF_TOPDOWN, nullptr));
        surfaces_.push_back(s);
        SURFOBJ* so = EngLockSurface(s);
        auto* bits = static_cast<BYTE*>(so->pvScan0);
        for (LONG y = 0; y < height; ++y) {
            for (LONG x = 0; x < width; ++x) {
                BYTE* p = bits + y * so->lDelta + 3 * x;
                // A 24-bit pixel lies in memory as blue, green, red, so 0x123456 becomes the bytes
                // 12 34 56.
                p[0] = static_cast<BYTE>(colour >> 16);
                p[1] = static_cast<BYTE>(colour >> 8);
                p[2] = static_cast<BYTE>(colour);
            }
        }
        locked_.push_back(so);
        return so;
    }
    CLIPOBJ* Clip(const std::vector<RECTL>& rects) {
        clips_.push_back(TzGdiCreateClip(rects.data(), static_cast<ULONG>(rects.size())));
        return clips_.back();
    }
    // Runs a transfer without mask, colour translation or brush origin, reading the source from
    // (0, 0). The source may be null for codes that use the brush alone, and the brush for codes
    // that use the source alone.
    BOOL Blt(SURFOBJ* source, CLIPOBJ* clip, RECTL dest, BRUSHOBJ* brush, ROP4 rop4) {
        POINTL from = {0, 0};
        return tzvector::BitBlt(dev, nullptr, source, nullptr, clip, nullptr, &dest, &from, nullptr,
                                brush, nullptr, rop4);
    }

    // A hatch brush as the driver realises it, blue lines over white.
    BRUSHOBJ* Hatch(ULONG style) { return Realised(nullptr, style); }
    // A brush the driver realised from an 8-bit pattern of side x side pixels 0, 1, 2, ...
    BRUSHOBJ* Pattern(LONG side) {
        // The pattern surface points into this storage, so the bytes are kept for the whole test.
        // When the outer vector grows, the inner ones are moved and their bytes stay where they
        // are.
        patterns_.emplace_back(static_cast<size_t>(side * side));
        for (size_t i = 0; i < patterns_.back().size(); ++i) {
            patterns_.back()[i] = static_cast<BYTE>(i % 3);
        }
        SURFOBJ pattern = {};
        pattern.sizlBitmap = {side, side};
        pattern.iBitmapFormat = BMF_8BPP;
        pattern.pvScan0 = patterns_.back().data();
        pattern.lDelta = side;
        return Realised(&pattern, tzvector::kPatternBrush);
    }
    // Creates a brush object and has RealizeBrush attach the driver's form of it, from a pattern
    // bitmap or, if that is null, from the hatch style. Pattern pixels 0, 1 and 2 stand for blue,
    // white and red in the table.
    BRUSHOBJ* Realised(SURFOBJ* pattern, ULONG hatch) {
        const ULONG pixel = 0;
        brushes_.push_back(TzGdiCreatePatternBrush(&pixel, 1, 1));
        const ULONG colours[] = {0xFF0000, 0xFFFFFF, 0x0000FF};
        SURFOBJ target = {};
        target.dhpdev = reinterpret_cast<DHPDEV>(dev);
        EXPECT_TRUE(tzvector::RealizeBrush(brushes_.back(), &target, pattern, nullptr,
                                           Table(colours, 3), hatch));
        return brushes_.back();
    }
    XLATEOBJ* Table(const ULONG* colours, ULONG count) {
        xlates_.push_back(TzGdiCreateTableXlate(colours, count));
        return xlates_.back();
    }

    std::vector<HSURF> surfaces_;
    std::vector<SURFOBJ*> locked_;
    std::vector<CLIPOBJ*> clips_;
    std::vector<XLATEOBJ*> xlates_;
    std::vector<std::vector<BYTE>> patterns_;
};

// The merge values and rectangle extents written, in order.
std::vector<std::string> MergesAndRectangles(const std::string& bytes) {
    std::vector<std::string> found;
    // A command runs from one semicolon to the next or to the end of the bytes, and anything
    // before the first semicolon is passed over. From ";FT1;RR17,8" only RR17,8 is kept. Pictures
    // leave no entry, so a step that draws one shows as its merge alone.
    for (size_t at = bytes.find(';'); at != std::string::npos; at = bytes.find(';', at + 1)) {
        const size_t end = bytes.find(';', at + 1);
        const std::string command =
            bytes.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        if (command.rfind("MC", 0) == 0 || command.rfind("RR", 0) == 0) {
            found.push_back(command);
        }
    }
    return found;
}

// The high byte of the ROP4 decides here: 0xAA leaves the destination as it is, so 0xAACC writes
// nothing although its low byte is a source copy. Empty output also means that no IW was sent to
// remove the window.
TEST_F(BlockTransferTest, DestinationUnchangedDrawsNothingAndKeepsTheWindow) {
    const RECTL window = {1, 2, 30, 40};
    tzvector::SetClipWindow(dev, &window);
    Taken();
    SURFOBJ* source = Bitmap(4, 4);
    EXPECT_TRUE(Blt(source, nullptr, {0, 0, 4, 4}, Solid(0), 0xAAAA));
    EXPECT_TRUE(Blt(source, nullptr, {0, 0, 4, 4}, Solid(0), 0xAACC)); // the background's ROP3
    EXPECT_EQ(Taken(), "");
}

// The steps can be checked with P = F0, S = CC and D = AA. For B8 they are D XOR P (90), D AND S
// (136) and D XOR P again, which turn AA into 5A, 48 and B8. For 1C they are D AND P (160), S OR D
// (238) and D XOR P (90), giving A0, EC and 1C.
TEST_F(BlockTransferTest, EachStepRunsUnderItsOwnMerge) {
    struct Case {
        ROP4 rop4;
        std::vector<std::string> commands;
    };
    const Case kCases[] = {
        {0xF0F0, {"RR4,4"}}, // pattern copy: no merge before any other
        {0xB8B8, {"MC1,90", "RR4,4", "MC1,136", "MC1,90", "RR4,4"}},
        {0x0000, {"MC1,0", "RR4,4"}}, // a constant: no brush
        {0xFFFF, {"MC1,255", "RR4,4"}},
        {0x5555, {"MC1,85", "RR4,4"}},
        {0x6666, {"MC1,102"}}, // the source alone: a picture
        {0xFBFB, {"MC1,238"}}, // source OR (NOT source OR brush)
        {0x1C1C, {"MC1,160", "RR4,4", "MC1,238", "MC1,90", "RR4,4"}},
    };
    SURFOBJ* source = Bitmap(4, 4);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.rop4);
        // The writer remembers the merge it sent last. Resetting it keeps a case's list from
        // depending on the merge that the case before left behind.
        tzrender::ResetPenAttributes(&dev->writer);
        EXPECT_TRUE(Blt(source, nullptr, {0, 0, 4, 4}, Solid(0x0000FF), c.rop4));
        EXPECT_EQ(MergesAndRectangles(Taken()), c.commands);
    }
}

// BitBlt returns TRUE whether or not it draws, so the test looks for a raster command in the
// output. The extreme cases guard the arithmetic: a width from -kFar - 1 to kFar does not fit a
// LONG, and a source start of kFar - 5 plus a width of 10 passes the largest LONG by 5.
TEST_F(BlockTransferTest, PicturesBeyondThePageOrTheirSourceAreLeftOut) {
    constexpr LONG kFar = 0x7FFFFFFF;
    struct Case {
        const char* name;
        RECTL dest;
        POINTL from;
        bool picture;
    };
    const Case kCases[] = {
        {"on the page", {10, 10, 14, 14}, {0, 0}, true},
        {"across the whole coordinate range", {-kFar - 1, 0, kFar, 4}, {0, 0}, false},
        {"partly off the page", {-2, 0, 2, 4}, {0, 0}, true},
        {"wholly off the page", {5000, 5000, 5004, 5004}, {0, 0}, false},
        {"from the end of the source range", {10, 10, 20, 20}, {kFar - 5, 0}, false},
        {"from far before the source", {10, 10, 20, 20}, {0, -kFar - 1}, false},
    };
    SURFOBJ* source = Bitmap(4, 4, 0x102030);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RECTL dest = c.dest;
        POINTL from = c.from;
        EXPECT_TRUE(tzvector::BitBlt(dev, nullptr, source, nullptr, nullptr, nullptr, &dest, &from,
                                     nullptr, nullptr, nullptr, 0xCCCC));
        EXPECT_EQ(Taken().find("\x1b*r") != std::string::npos, c.picture);
    }
}

// The destination (0, 0)-(10, 20) cut by the clip leaves (2, 3)-(10, 20), which is 8 wide and 17
// high; RR takes the height first. IW has to come before the fill, since a window left in force
// could cut it a second time.
TEST_F(BlockTransferTest, APatternStepRemovesTheWindowAndFillsTheClippedDestination) {
    const RECTL window = {1, 2, 30, 40};
    tzvector::SetClipWindow(dev, &window);
    Taken();
    // The corner (2, 3) is plotter (3, 2).
    EXPECT_TRUE(Blt(nullptr, Clip({{2, 3, 50, 50}}), {0, 0, 10, 20}, Solid(0), 0xF0F0));
    EXPECT_EQ(Taken(), ";IW;PE7<=ec;PC1,0,0,0;SP1;FT1;RR17,8");
    // The clip starts beyond the destination's far corner, so nothing is left and not even brush
    // attributes are written.
    EXPECT_TRUE(Blt(nullptr, Clip({{20, 30, 50, 50}}), {0, 0, 10, 20}, Solid(0), 0xF0F0));
    EXPECT_EQ(Taken(), "");
}

// The same three rectangles are filled under four page kinds, and only their order may change.
// Page kind 1 goes right and down, so a and b come before the lower c; page kind 2 is the exact
// reverse.
TEST_F(BlockTransferTest, ComplexClipsFollowThePageKindsScanOrder) {
    // Extents tell the rectangles apart: a 2 x 2, b 3 x 2 to its right, c 2 x 4 below a.
    const std::vector<RECTL> parts = {{0, 0, 2, 2}, {10, 0, 13, 2}, {0, 10, 2, 14}};
    const char* a = "RR2,2";
    const char* b = "RR2,3";
    const char* c = "RR4,2";
    struct Case {
        DWORD pageKind;
        std::vector<std::string> order;
    };
    const Case kCases[] = {
        {1, {a, b, c}},
        {0xFF000001, {c, a, b}}, // right and up
        {0xFF000002, {b, a, c}}, // left and down
        {2, {c, b, a}},          // left and up
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.pageKind);
        dev->pageKind = k.pageKind;
        EXPECT_TRUE(Blt(nullptr, Clip(parts), {0, 0, 20, 20}, Solid(0), 0xF0F0));
        const std::string bytes = Taken();
        EXPECT_EQ(MergesAndRectangles(bytes), k.order);
        // A solid brush's attributes once, then the bare rectangles.
        EXPECT_EQ(bytes.find(";FT1"), bytes.rfind(";FT1"));
    }
}

// A hatch needs two fills for each rectangle, so each RR that a solid brush would write appears
// twice. The picture has to fall between the two brush steps, because each step works on the
// result of the one before.
TEST_F(BlockTransferTest, AHatchIsFilledAroundThePictureAndSentWithEveryRectangle) {
    SURFOBJ* source = Bitmap(4, 4);
    EXPECT_TRUE(Blt(source, nullptr, {0, 0, 4, 4}, Hatch(HS_DIAGCROSS), 0xB8B8));
    std::string bytes = Taken();
    // Background and lines of the hatch twice, the picture between them.
    EXPECT_EQ(MergesAndRectangles(bytes),
              (std::vector<std::string>{"MC1,90", "RR4,4", "RR4,4", "MC1,136", "MC1,90", "RR4,4",
                                        "RR4,4"}));
    const size_t picture = bytes.find("\x1b*r3A");
    EXPECT_LT(bytes.find(";FT4,"), picture);
    EXPECT_LT(picture, bytes.rfind(";FT4,"));
    const std::vector<RECTL> parts = {{0, 0, 2, 2}, {10, 0, 13, 2}};
    EXPECT_TRUE(Blt(nullptr, Clip(parts), {0, 0, 20, 20}, Hatch(HS_CROSS), 0xF0F0));
    bytes = Taken();
    size_t fillTypes = 0;
    for (size_t at = bytes.find(";FT4,"); at != std::string::npos;
         at = bytes.find(";FT4,", at + 1)) {
        ++fillTypes;
    }
    // FT4 is sent again for each rectangle, unlike a solid brush, whose attributes go out once for
    // the whole clip.
    EXPECT_EQ(fillTypes, parts.size());
}

// The 7 x 7 pattern yields no fill. The transfer still returns TRUE, but no rectangle may follow,
// as it would be filled with whatever fill type was set last. The 8 x 8 pattern does yield one,
// which then serves both rectangles.
TEST_F(BlockTransferTest, ABrushThatGivesNoFillFillsNoRectangleOfAComplexClip) {
    const std::vector<RECTL> parts = {{0, 0, 2, 2}, {10, 0, 13, 2}};
    EXPECT_TRUE(Blt(nullptr, Clip(parts), {0, 0, 20, 20}, Pattern(7), 0xF0F0));
    EXPECT_EQ(MergesAndRectangles(Taken()), std::vector<std::string>{});
    // A grid pattern's raster fill once, then the bare rectangles.
    EXPECT_TRUE(Blt(nullptr, Clip(parts), {0, 0, 20, 20}, Pattern(8), 0xF0F0));
    const std::string bytes = Taken();
    EXPECT_EQ(MergesAndRectangles(bytes), (std::vector<std::string>{"RR2,2", "RR2,3"}));
    EXPECT_EQ(bytes.find(";FT11,1"), bytes.rfind(";FT11,1"));
}

// With kVectorPageOther alone the copy returns TRUE and writes nothing. Once kVectorPagePrimary is
// set the picture goes out, even though the other flag stays.
TEST_F(BlockTransferTest, CopiesNeedAPageThatTakesPictures) {
    SURFOBJ* source = Bitmap(4, 4);
    RECTL dest = {0, 0, 4, 4};
    POINTL from = {0, 0};
    dev->writer.jobFlags &= ~tzrender::kVectorPagePrimary;
    dev->writer.jobFlags |= tzrender::kVectorPageOther;
    EXPECT_TRUE(tzvector::CopyBits(dev, nullptr, source, nullptr, nullptr, &dest, &from));
    EXPECT_EQ(Taken(), "");
    dev->writer.jobFlags |= tzrender::kVectorPagePrimary;
    // A remembered merge of 0x66 forces the copy to send its own, 0xCC or 204.
    dev->writer.attributes.merge = 0x66;
    EXPECT_TRUE(tzvector::CopyBits(dev, nullptr, source, nullptr, nullptr, &dest, &from));
    EXPECT_EQ(MergesAndRectangles(Taken()), std::vector<std::string>{"MC1,204"});
}

TEST_F(BlockTransferTest, AColourBitmapCopiedOneToOneIsADirectColourPicture) {
    SURFOBJ* source = Bitmap(4, 2, 0x123456);
    EXPECT_TRUE(Blt(source, nullptr, {0, 0, 4, 2}, nullptr, 0xCCCC));
    const std::string bytes = Taken();
    // The length is given because the data holds zero bytes, at which a plain literal would end:
    // five characters of command and the six bytes that 6W announces.
    EXPECT_NE(bytes.find(std::string("\x1b*v6W\0\x03\0\x08\x08\x08", 11)), std::string::npos);
    // The first row as it is, the second as its difference from the first.
    EXPECT_NE(bytes.find("\x1b*b0M\x1b*b12W"), std::string::npos);
    EXPECT_NE(bytes.find("\x1b*b3M"), std::string::npos);
}

// The picture is sent with its own 8 x 8 pixels, and the H and V commands name the size to print
// it at. A decipoint is 1/720 inch, so 32 pixels at 360 dpi are 64 decipoints, sent as 65, and 16
// pixels are 32, sent as 33.
TEST_F(BlockTransferTest, AFourBitStretchIsScaledByThePlotter) {
    const LONG stride = 4;
    HSURF s =
        reinterpret_cast<HSURF>(EngCreateBitmap({8, 8}, stride, BMF_4BPP, BMF_TOPDOWN, nullptr));
    surfaces_.push_back(s);
    SURFOBJ* source = EngLockSurface(s);
    locked_.push_back(source);
    ULONG colours[16] = {};
    colours[1] = 0xFFFFFF;
    SURFOBJ* page = Bitmap(100, 100);
    RECTL to = {10, 10, 42, 26};
    RECTL from = {0, 0, 8, 8};
    EXPECT_TRUE(tzvector::StretchBlt(dev, page, source, nullptr, nullptr, Table(colours, 16),
                                     nullptr, nullptr, &to, &from, nullptr, COLORONCOLOR));
    const std::string bytes = Taken();
    // 32 and 16 pixels at 360 dpi in decipoints, plus one.
    EXPECT_NE(bytes.find("\x1b*r8S\x1b*r8T\x1b*t65H\x1b*t33V\x1b*r3A"), std::string::npos) << bytes;
}

// A destination whose top is greater than its bottom is served by sending the source rows in
// reverse: 22, 33, 44 upright and 44, 33, 22 upside down.
TEST_F(BlockTransferTest, AScaledStretchUpsideDownSendsItsRowsTheOtherWayRound) {
    HSURF s = reinterpret_cast<HSURF>(EngCreateBitmap({2, 4}, 4, BMF_4BPP, BMF_TOPDOWN, nullptr));
    surfaces_.push_back(s);
    SURFOBJ* source = EngLockSurface(s);
    locked_.push_back(source);
    for (LONG y = 0; y < 4; ++y) {
        // Both pixels of a row get the same value, so the rows are 11, 22, 33 and 44 and can be
        // told apart whatever the pixel order within a byte.
        static_cast<BYTE*>(source->pvScan0)[y * source->lDelta] = static_cast<BYTE>(0x11 * (y + 1));
    }
    ULONG colours[16] = {};
    XLATEOBJ* translation = Table(colours, 16);
    SURFOBJ* page = Bitmap(100, 100);
    RECTL from = {0, 1, 2, 4}; // the last three rows
    // The rows' bytes in the order they are sent.
    auto rows = [&](RECTL to) {
        EXPECT_TRUE(tzvector::StretchBlt(dev, page, source, nullptr, nullptr, translation, nullptr,
                                         nullptr, &to, &from, nullptr, COLORONCOLOR));
        const std::string bytes = Taken();
        std::vector<std::string> sent;
        const std::regex transfer("\\x1b\\*b([0-9]+)W");
        for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), transfer);
             it != std::sregex_iterator(); ++it) {
            // The number in the command is the count of data bytes after the W; two 4-bit pixels
            // make one.
            const size_t at = static_cast<size_t>(it->position() + it->length());
            sent.push_back(bytes.substr(at, std::stoul((*it)[1].str())));
        }
        return sent;
    };
    const std::vector<std::string> upright = rows({10, 10, 18, 22});
    std::vector<std::string> upsideDown = rows({10, 22, 18, 10});
    // The destination is 12 rows high but only three are sent, since the plotter does the
    // enlarging.
    ASSERT_EQ(upright.size(), 3u);
    EXPECT_EQ(upright[0], "\x22");
    std::reverse(upsideDown.begin(), upsideDown.end());
    EXPECT_EQ(upsideDown, upright);
}

// A 24-bit source is enlarged before it is sent: 2 pixels arrive as a row of 4. A destination
// whose left is greater than its right must give the same row with the pixels in reverse order,
// each keeping its three bytes.
TEST_F(BlockTransferTest, AStretchRunningBackwardsIsMirrored) {
    SURFOBJ* source = Bitmap(2, 1, 0x0000FF);
    static_cast<BYTE*>(source->pvScan0)[3] = 0x7F; // the second pixel another colour
    SURFOBJ* page = Bitmap(100, 100);
    RECTL from = {0, 0, 2, 1};
    // The first picture row of each: four pixels of three bytes.
    auto row = [&](RECTL to) {
        EXPECT_TRUE(tzvector::StretchBlt(dev, page, source, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, &to, &from, nullptr, COLORONCOLOR));
        const std::string bytes = Taken();
        const std::string start = "\x1b*b0M\x1b*b12W";
        const size_t at = bytes.find(start);
        // An empty string stands for a missing row; the size checks below then end the test before
        // substr is asked for a start past the end.
        return at == std::string::npos ? std::string() : bytes.substr(at + start.size(), 12);
    };
    const std::string forwards = row({10, 10, 14, 11});
    const std::string backwards = row({14, 10, 10, 11});
    ASSERT_EQ(forwards.size(), 12u);
    ASSERT_EQ(backwards.size(), 12u);
    for (int pixel = 0; pixel < 4; ++pixel) {
        EXPECT_EQ(forwards.substr(3 * pixel, 3), backwards.substr(3 * (3 - pixel), 3)) << pixel;
    }
    // If both ends were equal, a row that was not mirrored could pass the loop above.
    EXPECT_NE(forwards.substr(0, 3), forwards.substr(9, 3));
}

// The full picture would take 4000 x 3 x 2000 = 24,000,000 bytes against a limit of 20,971,520,
// which holds 1747 whole rows of 12,000 bytes. The clip is gone through once for each slice, so
// the rectangle from row 1740 to 1760 gives 7 rows in the first and 13 in the second.
TEST_F(BlockTransferTest, ALargeStretchInAComplexClipIsStretchedInSlicesAlongTheFeed) {
    // 4000 x 2000 pixels of three bytes are more than 0x1400000 bytes: bands of 1747 rows.
    SURFOBJ* source = Bitmap(4, 4);
    SURFOBJ* page = Bitmap(4000, 2000);
    RECTL to = {0, 0, 4000, 2000};
    RECTL from = {0, 0, 4, 4};
    CLIPOBJ* clip =
        Clip({{0, 0, 10, 10}, {3990, 0, 4000, 10}, {0, 1740, 10, 1760}, {0, 1990, 10, 2000}});
    EXPECT_TRUE(tzvector::StretchBlt(dev, page, source, nullptr, clip, nullptr, nullptr, nullptr,
                                     &to, &from, nullptr, COLORONCOLOR));
    const std::string bytes = Taken();
    std::vector<std::string> frames;
    const std::regex frame("\x1b\\*r([0-9]+)S\x1b\\*r([0-9]+)T");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), frame);
         it != std::sregex_iterator(); ++it) {
        frames.push_back((*it)[1].str() + "x" + (*it)[2].str());
    }
    // The middle rectangle straddles the cut: a picture from each slice.
    EXPECT_EQ(frames, (std::vector<std::string>{"10x10", "10x10", "10x7", "10x13", "10x10"}));
}

// Destination and clip are both 65536 wide, but the surface is 40 x 30. The picture is cut to 40
// columns and keeps the destination's height of 8; otherwise columns that can never be seen would
// be stretched as well.
TEST_F(BlockTransferTest, AStretchInAClipBeyondTheSurfaceIsStretchedOnlyOnIt) {
    SURFOBJ* source = Bitmap(4, 4);
    SURFOBJ* page = Bitmap(40, 30);
    RECTL to = {0, 0, 1 << 16, 8};
    RECTL from = {0, 0, 4, 4};
    EXPECT_TRUE(tzvector::StretchBlt(dev, page, source, nullptr, Clip({{0, 0, 1 << 16, 1 << 16}}),
                                     nullptr, nullptr, nullptr, &to, &from, nullptr, COLORONCOLOR));
    const std::string bytes = Taken();
    std::smatch frame;
    ASSERT_TRUE(std::regex_search(bytes, frame, std::regex("\x1b\\*r([0-9]+)S\x1b\\*r([0-9]+)T")));
    EXPECT_EQ(frame[1].str() + "x" + frame[2].str(), "40x8");
}

// The target starts black, so each FF found was written by the call. Only the nine pixel bytes of
// a row are compared, not its padding.
TEST_F(BlockTransferTest, ACopyFromTheDeviceSurfaceIsWhite) {
    SURFOBJ* target = Bitmap(3, 2, 0x000000);
    RECTL dest = {0, 0, 3, 2};
    EXPECT_TRUE(tzvector::CopyFromDevice(target, &dest));
    const auto* bits = static_cast<const BYTE*>(target->pvScan0);
    for (LONG y = 0; y < 2; ++y) {
        for (LONG i = 0; i < 9; ++i) {
            EXPECT_EQ(bits[y * target->lDelta + i], 0xFF);
        }
    }
}

TEST_F(BlockTransferTest, PaintsFillTheClipOrItsOutline) {
    SURFOBJ* page = Bitmap(40, 30);
    // This window must play no part: without a clip the fill is the whole 40 x 30 surface, not the
    // window's 2 x 2.
    const RECTL window = {1, 2, 3, 4};
    tzvector::SetClipWindow(dev, &window);
    Taken();
    // A MIX carries a foreground and a background ROP2 in its two low bytes. Both are the pen copy
    // here, so the brush replaces what is there.
    EXPECT_TRUE(tzvector::Paint(dev, page, Clip({{2, 3, 12, 13}}), Solid(0), nullptr,
                                R2_COPYPEN | R2_COPYPEN << 8));
    EXPECT_EQ(MergesAndRectangles(Taken()), std::vector<std::string>{"RR10,10"});
    EXPECT_TRUE(
        tzvector::Paint(dev, page, nullptr, Solid(0), nullptr, R2_COPYPEN | R2_COPYPEN << 8));
    EXPECT_EQ(MergesAndRectangles(Taken()), std::vector<std::string>{"RR30,40"});
    // Two rectangles as two polygons filled by the winding rule.
    EXPECT_TRUE(tzvector::Paint(dev, page, Clip({{0, 0, 2, 2}, {4, 0, 6, 2}}), Solid(0), nullptr,
                                R2_COPYPEN | R2_COPYPEN << 8));
    const std::string bytes = Taken();
    // PM1 closes the first outline so that the second does not continue it, and PM2 has to end
    // polygon mode before the fill.
    EXPECT_NE(bytes.find(";PM0"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(";PM1"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(";PM2;FT1;FP1"), std::string::npos) << bytes;
}

// A cut in one span takes the same share from the other. In the first case 50 source units cover
// 100 destination units, so the 10 units beyond each end of the bitmap cost 20 at each end of the
// destination. Source edges between pixels round outwards: 12.5 becomes 12 as a start, and 37.5 in
// the mirrored case becomes 38 as an end.
TEST(StretchSpans, ClippingCutsBothSidesInProportion) {
    struct Case {
        const char* name;
        Span dest, source;
        LONG size, low, high;
        bool drawn;
        Span clippedDest, clippedSource;
    };
    const Case kCases[] = {
        {"source beyond the bitmap", {0, 100}, {-10, 40}, 30, 0, 1000, true, {20, 80}, {0, 30}},
        {"destination beyond the clip", {0, 100}, {0, 50}, 50, 25, 60, true, {25, 60}, {12, 30}},
        {"mirrored", {100, 0}, {0, 50}, 50, 25, 60, true, {60, 25}, {20, 38}},
        {"shrunk", {0, 10}, {0, 40}, 40, 5, 100, true, {5, 10}, {20, 40}},
        {"outside the clip", {0, 100}, {0, 50}, 50, 200, 300, false, {}, {}},
        {"outside the bitmap", {0, 100}, {60, 80}, 50, 0, 1000, false, {}, {}},
        {"empty source", {0, 100}, {5, 5}, 50, 0, 1000, false, {}, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Span dest = c.dest, source = c.source;
        ASSERT_EQ(tzvector::ClipSpans(&dest, &source, c.size, c.low, c.high), c.drawn);
        // When nothing is drawn only the return value counts, and the spans are not compared.
        if (c.drawn) {
            EXPECT_EQ(dest.from, c.clippedDest.from);
            EXPECT_EQ(dest.to, c.clippedDest.to);
            EXPECT_EQ(source.from, c.clippedSource.from);
            EXPECT_EQ(source.to, c.clippedSource.to);
        }
    }
}

// The offset counts from the low end of the destination whichever way the span runs. Over 100
// units each takes half a source unit, so units 0 to 30 take 10 to 25 forwards and 45 to 60
// mirrored. One unit of 1000 would take 0.05 and is widened to a whole pixel.
TEST(StretchSpans, SlicesTakeTheirShareOfTheSource) {
    struct Case {
        Span dest;
        LONG offset, length;
        Span source;
    };
    const Case kCases[] = {
        {{0, 100}, 0, 30, {10, 25}},  {{0, 100}, 90, 10, {55, 60}}, {{100, 0}, 0, 30, {45, 60}},
        {{100, 0}, 90, 10, {10, 15}}, {{0, 1000}, 0, 1, {10, 11}}, // never empty
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.offset);
        const Span s = tzvector::SliceSource(c.dest, {10, 60}, c.offset, c.length);
        EXPECT_EQ(s.from, c.source.from);
        EXPECT_EQ(s.to, c.source.to);
    }
}

// Turning both spans round keeps the mapping, as source 50 still meets destination 0. The source
// then runs forwards, as it does in the clipping and slicing cases.
TEST(StretchSpans, ABackwardsSourceMirrorsTheDestination) {
    Span dest = {0, 100}, source = {50, 0};
    tzvector::Orient(&dest, &source);
    EXPECT_EQ(dest.from, 100);
    EXPECT_EQ(dest.to, 0);
    EXPECT_EQ(source.from, 0);
    EXPECT_EQ(source.to, 50);
}

} // namespace
