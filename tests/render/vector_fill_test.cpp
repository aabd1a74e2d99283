// Fills as HP-GL/2: the fill attributes a brush gives in front of the fill command, and the
// rectangle fill of the transfer, paint and text calls.
#include "render/vector/brushes.h"

#include "vector_fixture.h"

#include <string>

namespace {

using FillTest = tzrendertest::VectorFixture;

constexpr MIX kCopy = R2_COPYPEN | R2_COPYPEN << 8;

TEST_F(FillTest, ASolidRedFillSendsOnlyWhatChanged) {
    const RECTL rect = {10, 20, 30, 25}; // plotter (20, 10) to (25, 30)
    BRUSHOBJ* red = Solid(0x0000FF);
    tzvector::FillRect(dev, &rect, red, nullptr, kCopy);
    EXPECT_EQ(Taken(), ";PE7<=G`s;PC1,255,0,0;SP1;FT1;RR5,20");
    tzvector::FillRect(dev, &rect, red, nullptr, kCopy);
    EXPECT_EQ(Taken(), ";PE7<=G`s;FT1;RR5,20");
    tzvector::FillRect(dev, &rect, red, nullptr, R2_XORPEN | R2_XORPEN << 8);
    EXPECT_EQ(Taken(), ";PE7<=G`s;MC1,90;FT1;RR5,20");
}

TEST_F(FillTest, WithoutABrushTheRectangleTakesTheCurrentFill) {
    const RECTL rect = {0, 0, 4, 2};
    tzvector::FillRect(dev, &rect, nullptr, nullptr, kCopy);
    EXPECT_EQ(Taken(), ";PE7<=__;RR2,4");
}

TEST_F(FillTest, RectangleExtentsAreNeverZero) {
    struct Case {
        const char* name;
        DWORD orientation;
        DWORD resolution;
        DWORD units;
        RECTL rect;
        const char* command;
    };
    const Case kCases[] = {
        {"one pixel wide", 1, 360, 360, {10, 20, 11, 25}, ";RR5,1"},
        {"empty", 1, 360, 360, {10, 20, 10, 20}, ";RR1,1"},
        // At 1440 dpi in 1016 units a pixel can map to no unit at all.
        {"a pixel below one unit", 1, 1440, 1016, {0, 0, 1, 1}, ";RR1,1"},
        {"upside down page", 2, 360, 360, {10, 20, 30, 25}, ";RR20,-5"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        dev->writer.transform.orientation = c.orientation;
        dev->writer.transform.gdiResolution = c.resolution;
        dev->writer.transform.unitsPerInch = c.units;
        tzvector::FillRect(dev, &c.rect, nullptr, nullptr, kCopy);
        const std::string bytes = Taken();
        EXPECT_EQ(bytes.substr(bytes.find(";RR")), c.command);
    }
}

} // namespace
