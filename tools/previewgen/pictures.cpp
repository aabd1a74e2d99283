#include "pictures.h"

#include <initializer_list>
#include <tuple>
#include <utility>

namespace previewgen {
namespace {

constexpr int kPreviewWidth = 120;
constexpr int kPreviewHeight = 104;
constexpr int kBackgroundWidth = 191;
constexpr int kBackgroundHeight = 168;
constexpr int kIconWidth = 18;
constexpr int kIconHeight = 14;
constexpr int kBackgroundId = 4096;
constexpr int kColourIcon = 4099;
constexpr int kGrayIcon = 4100;
constexpr int kMonochromeIcon = 4101;
constexpr int kLogoId = 4098;
constexpr int kWarningIcon = 150;
constexpr int kIconSide = 32;

// Key flags.
constexpr int kPortrait = 1;
constexpr int kMirrored = 2;
constexpr int kTurned = 4;
constexpr int kFlagCombinations = 8;

// The bases: where the paper comes from and how its margins lie along the feed.
struct Base {
    int id;
    bool sheet;
    int top; // margin insets in pixels along the feed
    int bottom;
};
constexpr Base kBases[] = {
    {256, true, 9, 3},   // sheet, a wider margin where the sheet enters
    {512, false, 3, 3},  // roll, even margins
    {1024, false, 3, 9}, // roll, a wider margin where the page ends
    {1280, true, 0, 0},  // sheet, margins minimised
};
constexpr int kSideMargin = 3;

// The letter F: asymmetric both ways, so it shows the direction and the mirroring.
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr const char* kGlyph[kGlyphHeight] = {
    "#####", "#....", "#....", "####.", "#....", "#....", "#....",
};
constexpr int kGlyphScale = 3;

constexpr Box kSheetUpright = {32, 8, 88, 96};
constexpr Box kSheetTurned = {16, 24, 104, 80};
constexpr Box kRoll = {14, 0, 106, kPreviewHeight};
constexpr Box kRollCore = {10, 0, 110, 6};
constexpr Box kRollUpright = {30, 14, 90, 98};
constexpr Box kRollTurned = {18, 30, 102, 86};

void DashedFrame(Canvas& canvas, const Box& box, Rgb colour) {
    for (int x = box.left; x < box.right; x += 2) {
        canvas.Set(x, box.top, colour);
        canvas.Set(x, box.bottom - 1, colour);
    }
    for (int y = box.top; y < box.bottom; y += 2) {
        canvas.Set(box.left, y, colour);
        canvas.Set(box.right - 1, y, colour);
    }
}

// The glyph turned by quarter turns, mirrored first when asked, centred in the box.
void DrawGlyph(Canvas& canvas, const Box& box, int quarter_turns, bool mirrored) {
    const bool across = quarter_turns % 2 == 1;
    const int width = (across ? kGlyphHeight : kGlyphWidth) * kGlyphScale;
    const int height = (across ? kGlyphWidth : kGlyphHeight) * kGlyphScale;
    const int left = (box.left + box.right - width) / 2;
    const int top = (box.top + box.bottom - height) / 2;
    for (int gy = 0; gy < kGlyphHeight; ++gy) {
        for (int gx = 0; gx < kGlyphWidth; ++gx) {
            if (kGlyph[gy][gx] != '#') {
                continue;
            }
            int x = mirrored ? kGlyphWidth - 1 - gx : gx;
            int y = gy;
            int w = kGlyphWidth;
            int h = kGlyphHeight;
            for (int turn = 0; turn < quarter_turns; ++turn) {
                // A quarter turn anticlockwise.
                std::pair<int, int> turned = {y, w - 1 - x};
                std::tie(x, y) = turned;
                std::swap(w, h);
            }
            canvas.Fill({left + x * kGlyphScale, top + y * kGlyphScale,
                         left + (x + 1) * kGlyphScale, top + (y + 1) * kGlyphScale},
                        kBlack);
        }
    }
}

Canvas Preview(const Base& base, int flags) {
    Canvas canvas(kPreviewWidth, kPreviewHeight, kTransparent);
    const bool turned = (flags & kTurned) != 0;
    Box page = base.sheet ? (turned ? kSheetTurned : kSheetUpright)
                          : (turned ? kRollTurned : kRollUpright);
    if (!base.sheet) {
        canvas.Fill(kRoll, kLightGrey);
        canvas.Frame(kRoll, kDarkGrey);
        canvas.Fill(kRollCore, kDarkGrey);
    }
    canvas.Fill(page, kWhite);
    canvas.Frame(page, kBlack);
    if (base.top == 0 && base.bottom == 0) {
        canvas.Frame({page.left + 1, page.top + 1, page.right - 1, page.bottom - 1}, kBlack);
    } else {
        DashedFrame(canvas,
                    {page.left + kSideMargin, page.top + base.top, page.right - kSideMargin,
                     page.bottom - base.bottom},
                    kDarkGrey);
    }
    const int quarter_turns = ((flags & kPortrait) != 0 ? 0 : 1) + (turned ? 1 : 0);
    DrawGlyph(canvas, page, quarter_turns, (flags & kMirrored) != 0);
    return canvas;
}

Canvas Background() {
    Canvas canvas(kBackgroundWidth, kBackgroundHeight, kWhite);
    for (int y = 0; y < kBackgroundHeight; ++y) {
        const int shade = 236 - 36 * y / (kBackgroundHeight - 1);
        const Rgb colour = {static_cast<uint8_t>(shade), static_cast<uint8_t>(shade + 4),
                            static_cast<uint8_t>(shade + 10)};
        canvas.Fill({0, y, kBackgroundWidth, y + 1}, colour);
    }
    canvas.Frame({0, 0, kBackgroundWidth, kBackgroundHeight}, kDarkGrey);
    return canvas;
}

// Squares of the inks a setting prints with.
Canvas Icon(std::initializer_list<Rgb> inks) {
    Canvas canvas(kIconWidth, kIconHeight, kTransparent);
    int left = 1;
    for (Rgb ink : inks) {
        const Box square = {left, 4, left + 5, 9};
        canvas.Fill(square, ink);
        canvas.Frame(square, kBlack);
        left += 6;
    }
    return canvas;
}

// The plotter in white on black, for the Version dialog to OR onto its face before the
// background is ANDed over it.
Canvas Logo() {
    Canvas canvas(kBackgroundWidth, kBackgroundHeight, kBlack);
    canvas.Fill({24, 40, 167, 76}, kWhite);  // the body
    canvas.Fill({36, 76, 155, 120}, kWhite); // the paper leaving it
    canvas.Fill({30, 76, 36, 150}, kWhite);  // the stand
    canvas.Fill({155, 76, 161, 150}, kWhite);
    canvas.Fill({20, 150, 171, 156}, kWhite);
    canvas.Fill({124, 48, 156, 58}, kBlack); // the panel
    return canvas;
}

// A yellow triangle with a black mark, on a transparent ground.
Canvas Warning() {
    Canvas canvas(kIconSide, kIconSide, kTransparent);
    for (int y = 2; y < 30; ++y) {
        const int half = (y - 2) / 2;
        canvas.Fill({16 - half - 1, y, 16 + half + 1, y + 1}, kBlack);
        canvas.Fill({16 - half, y, 16 + half, y + 1}, y < 29 ? kYellow : kBlack);
    }
    canvas.Fill({15, 10, 17, 21}, kBlack);
    canvas.Fill({15, 23, 17, 26}, kBlack);
    return canvas;
}

} // namespace

std::vector<Picture> AllPictures() {
    std::vector<Picture> pictures;
    for (const Base& base : kBases) {
        for (int flags = 0; flags < kFlagCombinations; ++flags) {
            pictures.push_back({base.id + flags, Preview(base, flags), Format::kFourBit});
        }
    }
    pictures.push_back({kBackgroundId, Background(), Format::kTrueColour});
    pictures.push_back({kLogoId, Logo(), Format::kFourBit});
    pictures.push_back({kColourIcon, Icon({kCyan, kMagenta, kYellow}), Format::kFourBit});
    pictures.push_back({kGrayIcon, Icon({kLightGrey, kDarkGrey, kBlack}), Format::kFourBit});
    pictures.push_back({kMonochromeIcon, Icon({kBlack}), Format::kFourBit});
    pictures.push_back({kWarningIcon, Warning(), Format::kIcon});
    return pictures;
}

} // namespace previewgen
