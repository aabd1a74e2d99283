/*
 * Feeds hand-made CUPS page headers to PageOptions and checks the job options that come out:
 * paper, quality, dither, source, colour and copies. Header builds a plain RGB page, and each test
 * then sets only the fields it is about. Papers are looked up in the short list kPapers, so a page
 * matching neither entry must become a user size.
 */
#include "pageoptions.h"

#include "tzdevmode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Sizes are in tenths of a millimetre: 2970 is 297 mm.
const std::vector<tzcups::Paper> kPapers = {
    {"A3", "A3 (297x420mm)", 260, 2970, 4200},
    {"A4", "A4 (210x297mm)", 261, 2100, 2970},
};

cups_page_header2_t Header(const char* keyword, float width, float length) {
    cups_page_header2_t h = {};
    // Copies one byte less than the field holds; the zeroed header supplies the terminator.
    std::strncpy(h.cupsPageSizeName, keyword, sizeof h.cupsPageSizeName - 1);
    h.cupsPageSize[0] = width;
    h.cupsPageSize[1] = length;
    // The cast drops the fraction, so only cupsPageSize keeps the exact size. 708.66 points make
    // 2500 tenths of a millimetre, while 708 would make about 2498.
    h.PageSize[0] = static_cast<unsigned>(width);
    h.PageSize[1] = static_cast<unsigned>(length);
    h.cupsColorSpace = CUPS_CSPACE_RGB;
    return h;
}

// The paper by its keyword, else by its size within half a millimetre, else a user size of
// the page's own, to the tenth of a millimetre from the exact size in points.
TEST(PageOptions, PaperByKeywordThenSizeThenTheJobsOwn) {
    struct Case {
        const char* name;
        cups_page_header2_t header;
        SHORT code;
        LONG userWidth, userLength;
    };
    // The first case pairs the keyword A3 with the measurements of A4, so it passes only if the
    // keyword wins over the size.
    const Case cases[] = {
        {"keyword", Header("A3", 595.28f, 841.89f), 260, 0, 0},
        {"size of A3", Header("", 841.89f, 1190.55f), 260, 0, 0},
        {"custom", Header("Custom.250x400mm", 708.66f, 1133.86f), 0, 2500, 4000},
        {"shortest roll", Header("Custom.150x150mm", 425.2f, 425.2f), 0, 1500, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tzhost::JobOptions options = tzcups::PageOptions(c.header, kPapers, 1);
        EXPECT_EQ(options.paperCode, c.code);
        EXPECT_EQ(options.userWidth, c.userWidth);
        EXPECT_EQ(options.userLength, c.userLength);
        EXPECT_TRUE(options.hostRasterises);
    }
}

// The settings the PPD's choices put in the header's integers and fields.
TEST(PageOptions, TheHeaderCarriesTheDriversSettings) {
    cups_page_header2_t h = Header("A4", 595.28f, 841.89f);
    // The integers are still zero here, and a quality of zero means no choice, reported as -1.
    EXPECT_EQ(tzcups::PageOptions(h, kPapers, 1).quality, -1);
    // The header holds the quality index plus one, which leaves zero free for no choice: 13
    // becomes 12.
    h.cupsInteger[tzcups::kQualityInteger] = 13;
    h.cupsInteger[tzcups::kDitherInteger] = kTzDiffusionPhoto;
    h.cupsInteger[tzcups::kSourceInteger] = tzcups::kSheetSource;
    h.cupsInteger[tzcups::kAutoConnectInteger] = 1;
    h.cupsInteger[tzcups::kColourInteger] = tzcups::kMonochrome;
    h.cupsMediaType = 1288;
    const tzhost::JobOptions options = tzcups::PageOptions(h, kPapers, 3);
    EXPECT_EQ(options.quality, 12);
    EXPECT_EQ(options.dither, kTzDiffusionPhoto);
    EXPECT_EQ(options.source, tzhost::Source::Sheet);
    EXPECT_TRUE(options.autoConnect);
    EXPECT_TRUE(options.monochrome);
    EXPECT_FALSE(options.grayscale);
    EXPECT_EQ(options.paperType, 1288u);
    EXPECT_EQ(options.copies, 3);
}

// A raster without colour prints in shades of black whatever the colour choice says.
TEST(PageOptions, ColourFollowsTheChoiceAndTheRaster) {
    struct Case {
        cups_cspace_t space;
        unsigned choice;
        bool grayscale, monochrome;
    };
    // The gray raster comes with the colour choice and must still turn out grayscale; the sRGB one
    // shows that the choice decides when the raster has colour.
    const Case cases[] = {
        {CUPS_CSPACE_RGB, tzcups::kColour, false, false},
        {CUPS_CSPACE_SRGB, tzcups::kGrayscale, true, false},
        {CUPS_CSPACE_W, tzcups::kColour, true, false},
        {CUPS_CSPACE_K, tzcups::kMonochrome, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.space) + " " + std::to_string(c.choice));
        cups_page_header2_t h = Header("A4", 595.28f, 841.89f);
        h.cupsColorSpace = c.space;
        h.cupsInteger[tzcups::kColourInteger] = c.choice;
        const tzhost::JobOptions options = tzcups::PageOptions(h, kPapers, 1);
        EXPECT_EQ(options.grayscale, c.grayscale);
        EXPECT_EQ(options.monochrome, c.monochrome);
    }
}

TEST(PageOptions, SettingsNoChoiceGivesAreRefused) {
    cups_page_header2_t quality = Header("A4", 595.28f, 841.89f);
    // One above the 13 accepted earlier, so this is the first value past the range.
    quality.cupsInteger[tzcups::kQualityInteger] = 14;
    // A bad setting raises an exception and does not fall back to a default.
    EXPECT_THROW(tzcups::PageOptions(quality, kPapers, 1), std::runtime_error);
    cups_page_header2_t dither = Header("A4", 595.28f, 841.89f);
    dither.cupsInteger[tzcups::kDitherInteger] = 0x300;
    EXPECT_THROW(tzcups::PageOptions(dither, kPapers, 1), std::runtime_error);
}

} // namespace
