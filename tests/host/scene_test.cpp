// The scene replayed onto a surface at a page origin, as into one band: every kind of item,
// the clip, the raster operation, and what the player says when a call fails.
#include <windows.h>
#include <winddi.h>

#include "tzgdi/control.h"
#include "tzhost/bandloop.h"
#include "tzhost/chart.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tzhost::Rgb;
using tzhost::Scene;

constexpr Rgb kBlack = {0, 0, 0};

// The font caches that text filled are released at the end, so the leak check sees none.
class FontCaches : public ::testing::Environment {
public:
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
const auto* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

// A grey 8-bit surface of the engine's with its palette, blank (white).
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ULONG ramp[256];
        for (ULONG i = 0; i < 256; ++i) {
            ramp[i] = i | i << 8 | i << 16;
        }
        palette_ = EngCreatePalette(PAL_INDEXED, 256, ramp, 0, 0, 0);
    }
    void TearDown() override {
        EngDeletePalette(palette_);
        EXPECT_EQ(TzGdiLiveObjects(), 0u);
    }

    // The scene drawn with page pixel `origin` at the top left of a width x height surface, as
    // rows of '.' (white) and '#' (anything else).
    std::string Draw(const Scene& scene, POINTL origin, LONG width, LONG height,
                     bool* drawn = nullptr, std::string* error = nullptr) {
        HSURF handle = reinterpret_cast<HSURF>(
            EngCreateBitmap(SIZEL{width, height}, width, BMF_8BPP, BMF_TOPDOWN, nullptr));
        SURFOBJ* so = EngLockSurface(handle);
        std::fill_n(static_cast<BYTE*>(so->pvBits), so->cjBits, BYTE{255});
        std::string failure;
        bool ok = false;
        {
            tzhost::ScenePlayer player(so, scene, {}, palette_);
            ok = player.Draw(origin, &failure);
        }
        if (drawn != nullptr) {
            *drawn = ok;
        }
        if (error != nullptr) {
            *error = failure;
        }
        std::string picture;
        for (LONG y = 0; y < height; ++y) {
            for (LONG x = 0; x < width; ++x) {
                picture +=
                    static_cast<const BYTE*>(so->pvScan0)[y * so->lDelta + x] == 255 ? '.' : '#';
            }
            picture += '\n';
        }
        EngUnlockSurface(so);
        EngDeleteSurface(handle);
        return picture;
    }

    HPALETTE palette_ = nullptr;
};

TEST_F(SceneTest, ItemsLandAtTheirPagePlaceInEveryBand) {
    Scene scene;
    scene.FillRect(RECTL{1, 1, 3, 5}, kBlack);
    scene.Polygon({{4, 1}, {7, 1}, {7, 4}}, kBlack);
    scene.MoveTo(0, 6);
    scene.LineTo(7, 6, kBlack);
    const char* whole = ".......\n"
                        ".##.###\n"
                        ".##..##\n"
                        ".##...#\n"
                        ".##....\n"
                        ".......\n"
                        "#######\n";
    EXPECT_EQ(Draw(scene, POINTL{0, 0}, 7, 7), whole);
    // The same page in two bands of four rows.
    EXPECT_EQ(Draw(scene, POINTL{0, 0}, 7, 4) + Draw(scene, POINTL{0, 4}, 7, 3), whole);
}

TEST_F(SceneTest, ClipAndRasterOperationApplyToLaterItems) {
    Scene scene;
    scene.ClipTo(RECTL{2, 0, 4, 3});
    scene.FillRect(RECTL{0, 0, 6, 3}, kBlack);
    scene.NoClip();
    scene.SetRop(0x5A, R2_XORPEN); // pattern XOR destination: white inverts
    scene.FillRect(RECTL{3, 1, 6, 2}, Rgb{255, 255, 255});
    EXPECT_EQ(Draw(scene, POINTL{0, 0}, 6, 3), "..##..\n..#.##\n..##..\n");
}

TEST_F(SceneTest, ImagesAreCopiedAndStretchedIntoThePalette) {
    Scene scene;
    tzhost::Image image;
    image.width = 2;
    image.height = 1;
    image.rgb = {0, 0, 0, 255, 255, 255};
    const size_t id = scene.AddImage(image);
    scene.Blit(id, POINT{0, 0});
    scene.Stretch(id, RECTL{2, 1, 6, 2});
    scene.Stretch(id, RECTL{6, 2, 2, 3}); // mirrored
    EXPECT_EQ(Draw(scene, POINTL{0, 0}, 6, 3), "#.....\n..##..\n....##\n");
}

TEST_F(SceneTest, TextPutsGlyphsOnTheBaseline) {
    Scene scene;
    scene.Text(POINT{2, 20}, "HH", 20, kBlack);
    const std::string picture = Draw(scene, POINTL{0, 0}, 40, 24);
    // Ink above the baseline only, starting near the text's start.
    EXPECT_NE(picture.find('#'), std::string::npos);
    const size_t baseline = 21 * 41;
    EXPECT_EQ(picture.find('#', baseline), std::string::npos);
    EXPECT_EQ(picture.substr(0, 41 * 4).find('#'), std::string::npos); // capitals below the top
}

TEST_F(SceneTest, AFailedCallStopsTheBandAndSaysWhat) {
    struct Case {
        const char* name;
        Scene scene;
        std::string error;
    };
    Scene badImage;
    badImage.Blit(badImage.AddImage(tzhost::Image{2, 2, {1, 2, 3}}), POINT{0, 0});
    Scene missingImage;
    missingImage.Stretch(4, RECTL{0, 0, 2, 2});
    Scene hugeText;
    hugeText.Text(POINT{0, 0}, "x", 100000, kBlack);
    const Case kCases[] = {
        {"an image of the wrong size", badImage, "image 0 is not a whole image"},
        {"an image that is not there", missingImage, "image 4 is not a whole image"},
        {"text too large", hugeText, "text height 100000 is outside 1 to 2000 pixels"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        bool drawn = true;
        std::string error;
        Draw(c.scene, POINTL{0, 0}, 4, 4, &drawn, &error);
        EXPECT_FALSE(drawn);
        EXPECT_EQ(error, c.error);
    }
}

TEST(ChartPlacement, ImagesFitTheAreaKeepingTheirProportions) {
    struct Case {
        SIZEL image;
        SIZEL area;
        RECTL place;
    };
    const Case kCases[] = {
        {{100, 50}, {400, 400}, {0, 100, 400, 300}}, {{50, 100}, {400, 400}, {100, 0, 300, 400}},
        {{8, 2}, {100, 25}, {0, 0, 100, 25}},        {{1, 1000}, {10, 10}, {4, 0, 5, 10}},
        {{0, 10}, {10, 10}, {0, 0, 0, 0}},
    };
    for (const Case& c : kCases) {
        const RECTL r = tzhost::FitInto(c.image, c.area);
        EXPECT_EQ(r.left, c.place.left);
        EXPECT_EQ(r.top, c.place.top);
        EXPECT_EQ(r.right, c.place.right);
        EXPECT_EQ(r.bottom, c.place.bottom);
    }
}

} // namespace
