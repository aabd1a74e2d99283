// The drawing resolution: the quality mode's class, lowered for large pages in 16-bit
// compatible mode, then the data resolution step into the offered resolutions.
#include "fixture.h"

namespace devmodetest {
namespace {

constexpr DWORD k16Bit = 0x2000;
constexpr short kUserSize1 = 354;

class Resolutions : public DevmodeTest {
protected:
    static SHORT Resolution(LONG index, SHORT step, DWORD mode, DWORD width, DWORD length) {
        auto devmode = Defaults();
        devmode->QltMode.resolutionIndex = index;
        devmode->DataResolutionStep = step;
        devmode->PrintMode = 0x242 | mode;
        devmode->dm.dmPaperSize = kUserSize1;
        devmode->UserSizes[0] = {width, length};
        const INT result = tzaccess::SetDataResolution(devmode.get());
        EXPECT_EQ(devmode->dm.dmPrintQuality, result);
        EXPECT_EQ(devmode->dm.dmYResolution, result);
        return static_cast<SHORT>(result);
    }
};

TEST_F(Resolutions, StepsWithinTheClassOfTheQualityMode) {
    const struct {
        LONG index;
        SHORT steps[9];
    } cases[] = {
        {0, {90, 150, 180, 270, 300, 360, 360, 360, 360}},
        {3, {90, 150, 180, 270, 300, 360, 360, 360, 360}},
        {4, {90, 150, 180, 270, 300, 360, 540, 720, 720}},
        {7, {90, 150, 180, 270, 300, 360, 540, 720, 720}},
        {8, {90, 150, 180, 270, 300, 360, 540, 720, 1440}},
        {11, {90, 150, 180, 270, 300, 360, 540, 720, 1440}},
        {12, {90, 150, 180, 270, 300, 360, 360, 360, 360}},
    };
    for (const auto& c : cases) {
        for (SHORT step = 0; step < 9; ++step) {
            SCOPED_TRACE(testing::Message() << "index " << c.index << " step " << step);
            EXPECT_EQ(Resolution(c.index, step, 0, 5000, 5000), c.steps[step]);
        }
    }
}

// The page's longer side in 16-bit compatible mode; step 8 shows the limit itself.
TEST_F(Resolutions, LargePagesIn16BitMode) {
    const struct {
        DWORD width;
        DWORD length;
        SHORT resolution;
    } cases[] = {
        {5000, 30821, 180}, {30821, 5000, 180},  {5000, 30820, 270}, {5000, 27741, 270},
        {5000, 27740, 300}, {5000, 23111, 300},  {5000, 23110, 360}, {5000, 15411, 360},
        {5000, 15410, 540}, {12000, 12000, 540}, {5000, 11551, 540}, {5000, 11550, 720},
        {5000, 5771, 720},  {5000, 5770, 1440},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.length);
        EXPECT_EQ(Resolution(8, 8, k16Bit, c.width, c.length), c.resolution);
        EXPECT_EQ(Resolution(8, 8, 0, c.width, c.length), 1440);
    }
    // The lower of the two limits wins.
    EXPECT_EQ(Resolution(0, 8, k16Bit, 5000, 5000), 360);
    EXPECT_EQ(Resolution(4, 8, k16Bit, 5000, 16000), 360);
}

TEST_F(Resolutions, StandardPaperIn16BitMode) {
    auto devmode = Defaults();
    devmode->QltMode.resolutionIndex = 8;
    devmode->DataResolutionStep = 8;
    devmode->PrintMode = 0x242 | k16Bit;
    devmode->dm.dmPaperSize = 257; // A0, 8410 x 11890
    EXPECT_EQ(tzaccess::SetDataResolution(devmode.get()), 540);
    devmode->dm.dmPaperSize = 999; // no such paper: no page limit
    EXPECT_EQ(tzaccess::SetDataResolution(devmode.get()), 1440);
}

// A step past the list takes its last entry rather than reading beyond it.
TEST_F(Resolutions, StepsOutsideTheListStayInIt) {
    EXPECT_EQ(Resolution(8, 19, 0, 5000, 5000), 1440);
    EXPECT_EQ(Resolution(8, 500, 0, 5000, 5000), 1440);
    EXPECT_EQ(Resolution(8, -3, 0, 5000, 5000), 90);
}

TEST_F(Resolutions, TheBuilderSetsIt) {
    auto input = Defaults();
    input->QltMode.resolutionIndex = 8;
    input->DataResolutionStep = 6;
    const Devmode built = Build(input.get(), nullptr);
    EXPECT_EQ(built->dm.dmPrintQuality, 540);
    EXPECT_EQ(built->dm.dmYResolution, 540);
    EXPECT_EQ(tzaccess::SetDataResolution(nullptr), 0);
}

} // namespace
} // namespace devmodetest
