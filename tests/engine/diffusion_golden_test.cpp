// Error diffusion against a plain model written from the method's rules: the exact plane rows
// of tiny pages, colour and gray, at 1:1 and with pixel repetition. The model runs one plane
// at a time over the whole page, with whole-row error arrays indexed as the rules index them.
#include "enginefixture.h"

#include "render/engine/context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using enginetest::Amounts;
using enginetest::Decoded;
using enginetest::DecodeRaster;
using enginetest::Dot;
using enginetest::Page;
using enginetest::Separate;
using tzengine::TransferTables;

constexpr int kDiffusion = 10;
constexpr int kDotValue = 4080;
constexpr int kPlaceholder = 16;
constexpr int kLight = 1008;
constexpr int kDark = 3072;
constexpr int kPrimingRows = 20;

using Dots = std::vector<std::string>; // per row, '#' printed, '.' not

// Which rules the page exercised, so that a golden cannot pass on a page that never reaches
// one of them.
struct Reached {
    int kept = 0, darkToBand = 0, darkAgainstAbove = 0, lightAgainstAbove = 0, lightRaised = 0;
    int suppressedCrossings = 0;
};

int Scaled(int index, int scale) {
    return (100 * index + 99) / scale;
}

// Smoothing of amount `a` against the carry `b` of the pixel above; returns the new carry.
int Smooth(int& a, bool suppressed, int b, Reached& reached) {
    if (suppressed || a > kLight || (b != 0 && a >= b)) {
        if (a < kDark || a > kDotValue - 1 || (b >= a && b != kDotValue)) {
            ++reached.kept;
            return a;
        }
        if (b < kDark || b == kDotValue) {
            ++reached.darkToBand;
            a = (3 * a + kDark) >> 2;
            return kDark;
        }
        ++reached.darkAgainstAbove;
        const int d = (a + 3 * b) >> 2;
        a = (d + 3 * a) >> 2;
        return d;
    }
    if (b != 0 && b <= kLight) {
        ++reached.lightAgainstAbove;
        const int d = (a + 3 * b) >> 2;
        a = (d + 3 * a) >> 2;
        return d;
    }
    ++reached.lightRaised;
    a = (3 * a + kLight) >> 2;
    return kLight;
}

struct PlaneModel {
    int width; // W, destination dots
    // rows[0] is read by left-to-right rows, rows[1] by right-to-left rows; W + 4 entries.
    std::array<std::vector<int>, 2> rows;

    explicit PlaneModel(int w) : width(w) {
        rows[0].assign(static_cast<size_t>(w) + 4, 0);
        rows[1].assign(static_cast<size_t>(w) + 4, 0);
    }

    // The amount plus the error that dot x receives.
    int Received(int amount, int x, bool leftToRight) const {
        return amount + rows[leftToRight ? 0 : 1][static_cast<size_t>(x) + 2];
    }

    // Half of dot x's error to the next dot, the rest to the next row one dot behind.
    void Pass(int e, int x, bool leftToRight) {
        const int ahead = e / 2;
        rows[leftToRight ? 0 : 1][static_cast<size_t>(leftToRight ? x + 3 : x + 1)] += ahead;
        rows[leftToRight ? 1 : 0][static_cast<size_t>(leftToRight ? x + 1 : x + 3)] = e - ahead;
    }

    // One dot at column x with dot value `dot`: returns whether v reached the threshold.
    bool Step(int amount, int x, bool leftToRight, int dot = kDotValue) {
        int v = Received(amount, x, leftToRight);
        const bool reached = v >= (dot + 1) >> 1;
        if (reached) {
            v -= dot;
        }
        Pass(v, x, leftToRight);
        return reached;
    }

    void EndRow(bool leftToRight) {
        std::vector<int>& read = rows[leftToRight ? 0 : 1];
        std::vector<int>& write = rows[leftToRight ? 1 : 0];
        const size_t passed = leftToRight ? static_cast<size_t>(width) + 2 : 1;
        const size_t firstRead = leftToRight ? static_cast<size_t>(width) + 1 : 2;
        write[firstRead] = read[passed];
        read[passed] = 0;
    }

    void Prime(int count, int dot = kDotValue) {
        for (int row = 0; row < count; ++row) {
            const bool leftToRight = row % 2 == 0;
            for (int i = 0; i < width; ++i) {
                Step(kPlaceholder, leftToRight ? i : width - 1 - i, leftToRight, dot);
            }
            EndRow(leftToRight);
        }
    }
};

// The dots of one plane over the page, from its primed error rows.
Dots DiffusePlane(PlaneModel model, const Amounts& amounts, int height, int scaleX, int scaleY,
                  Reached& reached) {
    const int width = model.width;
    std::vector<int> carry(amounts[0].size(), 0);
    Dots dots(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    for (int y = 0; y < height; ++y) {
        const bool leftToRight = y % 2 == 0;
        const std::vector<int>& source = amounts[static_cast<size_t>(Scaled(y, scaleY))];
        int fetched = -1;
        int a = 0;
        bool suppressed = false;
        for (int i = 0; i < width; ++i) {
            const int x = leftToRight ? i : width - 1 - i;
            const int sx = Scaled(x, scaleX);
            if (sx != fetched) {
                fetched = sx;
                a = source[static_cast<size_t>(sx)];
                suppressed = a == 0;
                if (suppressed) {
                    a = kPlaceholder;
                }
                int& above = carry[static_cast<size_t>(sx)];
                above = Smooth(a, suppressed, above, reached);
            }
            if (model.Step(a, x, leftToRight)) {
                if (suppressed) {
                    ++reached.suppressedCrossings;
                } else {
                    dots[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
                }
            }
        }
        model.EndRow(leftToRight);
    }
    return dots;
}

// Every plane: black primed with W rounded down to even rows, each further plane from the
// previous plane's primed read row with 20 rows.
std::vector<Dots> DiffusePage(const std::vector<Amounts>& planes, int width, int height, int scaleX,
                              int scaleY, Reached& reached) {
    std::vector<Dots> result;
    PlaneModel primed(width);
    for (size_t p = 0; p < planes.size(); ++p) {
        PlaneModel next(width);
        if (p == 0) {
            next.Prime(width / 2 * 2);
        } else {
            next.rows[0] = primed.rows[0];
            next.Prime(kPrimingRows);
        }
        primed = next;
        result.push_back(DiffusePlane(primed, planes[p], height, scaleX, scaleY, reached));
    }
    return result;
}

// Curved ink tables (amounts that are not multiples of 16, so that every rounding of the
// smoothing shows), with black generation and removal above half density so that every plane
// of a colour page carries ink.
TransferTables GoldenTables(bool gray) {
    TransferTables t = enginetest::LinearTables(gray);
    constexpr int kFull = 255 * 255;
    for (int d = 0; d <= 255; ++d) {
        t.inkK[d] = t.inkC[d] = static_cast<uint16_t>((4080 * d * d + kFull / 2) / kFull);
        t.inkM[d] = static_cast<uint16_t>((4080 * d * (510 - d) + kFull / 2) / kFull);
    }
    for (int d = 129; d <= 255; ++d) {
        t.blackGeneration[d] = static_cast<uint16_t>(32 * (d - 128) - d % 7);
        t.cyanRemoval[d] = t.magentaRemoval[d] = t.yellowRemoval[d] =
            static_cast<uint16_t>(16 * (d - 128));
    }
    return t;
}

// Channel values that land in every band of the smoothing: no ink, light, mid, dark, full;
// mixed with arbitrary values.
std::vector<uint8_t> GoldenPixels(int width, int height, int channels, unsigned seed) {
    constexpr uint8_t kLevels[] = {0,   0,   255, 255, 255, 254, 250, 200, 192, 190, 129,
                                   128, 127, 126, 64,  60,  45,  40,  30,  12,  8,   1};
    std::mt19937 rng(seed);
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height * channels; ++i) {
        const unsigned pick = rng() % 32;
        pixels.push_back(pick < std::size(kLevels) ? kLevels[pick] : static_cast<uint8_t>(rng()));
    }
    return pixels;
}

Dots EngineDots(const Decoded& d, int plane, int width) {
    Dots dots;
    for (const auto& row : d.rows) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            line += Dot(row[static_cast<size_t>(plane)], x) ? '#' : '.';
        }
        dots.push_back(line);
    }
    return dots;
}

TEST(ErrorDiffusion, TinyPagesHaveTheModelsDots) {
    struct Case {
        const char* name;
        bool gray;
        int sourceWidth, sourceHeight;
        int16_t scaleX, scaleY;
        int whiteRows; // a top margin: primed errors cross the threshold in suppressed dots
        bool pastFullInk = false; // magenta amounts above 4080, which no shipped table holds
    };
    const Case cases[] = {
        {"colour 40 x 6", false, 40, 6, 100, 100, 0},
        {"colour 27 x 3 at 150 x 200 percent", false, 27, 3, 150, 200, 0},
        {"colour 100 x 5 below a white row", false, 100, 5, 100, 100, 1},
        {"gray 40 x 6", true, 40, 6, 100, 100, 0},
        {"gray 39 x 7, odd priming width", true, 39, 7, 100, 100, 0},
        {"gray 20 x 6 at 200 percent", true, 20, 6, 200, 100, 0},
        {"gray 130 x 4 below two white rows", true, 130, 4, 100, 100, 2},
        // Rows of several hundred dots, pixels repeated across the kernel's passes.
        {"colour 200 x 12 at 150 percent", false, 200, 12, 150, 100, 0},
        {"gray 100 x 12 at 300 percent", true, 100, 12, 300, 100, 0},
        {"colour 40 x 6 with magenta past full ink", false, 40, 6, 100, 100, 0, true},
        // Rows wide enough that the blank rows of priming run in stretches side by side, one
        // of them longer than the others.
        {"gray 1100 x 2", true, 1100, 2, 100, 100, 0},
        {"colour 1030 x 2", false, 1030, 2, 100, 100, 0},
    };
    Reached reached;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int channels = c.gray ? 1 : 3;
        auto pixels = GoldenPixels(c.sourceWidth, c.sourceHeight, channels, 455);
        std::fill_n(pixels.begin(), c.whiteRows * c.sourceWidth * channels, c.gray ? 0 : 255);
        Page page(kDiffusion, !c.gray, c.gray ? 1 : 2);
        page.tables = GoldenTables(c.gray);
        if (c.pastFullInk) {
            for (uint16_t& amount : page.tables.inkM) {
                amount = static_cast<uint16_t>(amount * 5 / 4);
            }
        }
        page.context.ScaleX = c.scaleX;
        page.context.ScaleY = c.scaleY;
        page.Fill(c.sourceWidth, c.sourceHeight, pixels);
        const int width = page.context.PageRect.endColumn;
        const int height = page.context.PageRect.endRow;
        ASSERT_EQ(page.Band(0, c.sourceHeight), 0);
        const Decoded d = DecodeRaster(page.stream, channels == 1 ? 1 : 4,
                                       static_cast<size_t>(width + 31) / 32 * 4);
        ASSERT_EQ(d.error, "");
        ASSERT_EQ(d.rows.size(), static_cast<size_t>(height));

        const auto inks = Separate(page.tables, pixels, c.sourceWidth, c.sourceHeight, c.gray);
        const std::vector<Dots> expected =
            DiffusePage(inks, width, height, c.scaleX, c.scaleY, reached);
        for (size_t p = 0; p < expected.size(); ++p) {
            SCOPED_TRACE("plane " + std::to_string(p));
            const Dots actual = EngineDots(d, static_cast<int>(p), width);
            for (size_t y = 0; y < expected[p].size(); ++y) {
                EXPECT_EQ(actual[y], expected[p][y]) << "row " << y;
            }
            std::string all;
            for (const auto& row : expected[p]) {
                all += row;
            }
            EXPECT_NE(all.find('#'), std::string::npos);
            EXPECT_NE(all.find('.'), std::string::npos);
        }
    }
    EXPECT_GT(reached.kept, 0);
    EXPECT_GT(reached.darkToBand, 0);
    EXPECT_GT(reached.darkAgainstAbove, 0);
    EXPECT_GT(reached.lightAgainstAbove, 0);
    EXPECT_GT(reached.lightRaised, 0);
    EXPECT_GT(reached.suppressedCrossings, 0);
}

// Variable dots: per plane the large, medium and small dot amounts and the thresholds between.
struct Levels {
    int L, M, S;
    int T1() const { return (L + M + 1) >> 1; }
    int T2() const { return (M + S + 1) >> 1; }
    int T3() const { return (S + 1) >> 1; }
};

// The rules of the variable-dot smoothing that a page reached.
enum VariableRule {
    kAboveMediumUp,
    kAboveMediumDown,
    kMediumUp,
    kMediumDown,
    kSmallDown,
    kBelowSmallUp,
    kSuppressedCode,
    kVariableRules
};
using VariableReached = std::array<int, kVariableRules>;

// Smoothing of t against the carry u of the pixel above; the carry becomes the result.
int SmoothVariable(int t, int u, const Levels& l, VariableReached& reached) {
    if (t == 0 || t == l.S || t == l.M || t == l.L) {
        return t;
    }
    if (l.M < t) {
        if (t < l.T1() && u > l.M && u > t) {
            ++reached[kAboveMediumUp];
            return (u + t) >> 1;
        }
        if (t >= l.T1() && u < t) {
            ++reached[kAboveMediumDown];
            return (std::max(u, l.M) + t + 1) >> 1;
        }
    } else if (l.S < t) {
        if (t < l.T2() && u > l.S && u > t) {
            ++reached[kMediumUp];
            return (t + std::min(u, l.M)) >> 1;
        }
        if (t >= l.T2() && u < t) {
            ++reached[kMediumDown];
            return (std::max(u, l.S) + t + 1) >> 1;
        }
    } else if (l.T3() <= t) {
        if (u < t) {
            ++reached[kSmallDown];
            return (u + t + 1) >> 1;
        }
    } else if (u != 0 && u > t) {
        ++reached[kBelowSmallUp];
        return (t + std::min(u, l.S)) >> 1;
    }
    return t;
}

// The code for smoothed amount t with v received; v becomes the error passed on.
int Decide(int t, int& v, const Levels& l) {
    if (t < l.S) {
        if (v >= l.T3()) {
            v -= l.S;
            return 1;
        }
        return 0;
    }
    if (t < l.M) {
        if (v >= l.T2()) {
            v -= l.M;
            return 2;
        }
        v -= l.S;
        return 1;
    }
    if (v >= l.T1()) {
        v -= l.L;
        return 3;
    }
    v -= l.M;
    return 2;
}

// The codes ('0' to '3') of one plane over the page, primed on its own with its small dot.
Dots DiffuseVariablePlane(const Amounts& amounts, int width, int height, int scaleX, int scaleY,
                          const Levels& l, VariableReached& reached) {
    PlaneModel model(width);
    model.Prime(width / 2 * 2, l.S);
    std::vector<int> carry(amounts[0].size(), 0);
    Dots codes(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '0'));
    for (int y = 0; y < height; ++y) {
        const bool leftToRight = y % 2 == 0;
        const std::vector<int>& source = amounts[static_cast<size_t>(Scaled(y, scaleY))];
        int fetched = -1;
        int t = 0;
        bool suppressed = false;
        for (int i = 0; i < width; ++i) {
            const int x = leftToRight ? i : width - 1 - i;
            const int sx = Scaled(x, scaleX);
            if (sx != fetched) {
                fetched = sx;
                t = source[static_cast<size_t>(sx)];
                suppressed = t == 0;
                if (suppressed) {
                    t = kPlaceholder;
                }
                int& above = carry[static_cast<size_t>(sx)];
                t = above = SmoothVariable(t, above, l, reached);
            }
            int v = model.Received(t, x, leftToRight);
            const int code = Decide(t, v, l);
            model.Pass(v, x, leftToRight);
            if (suppressed && code != 0) {
                ++reached[kSuppressedCode];
            } else {
                codes[static_cast<size_t>(y)][static_cast<size_t>(x)] =
                    static_cast<char>('0' + code);
            }
        }
        model.EndRow(leftToRight);
    }
    return codes;
}

Dots EngineCodes(const Decoded& d, int plane, int width) {
    Dots codes;
    for (const auto& row : d.rows) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            const uint8_t byte = row[static_cast<size_t>(plane)][static_cast<size_t>(x / 4)];
            line += static_cast<char>('0' + (byte >> (6 - 2 * (x % 4)) & 3));
        }
        codes.push_back(line);
    }
    return codes;
}

TEST(ErrorDiffusion, VariableDotPagesHaveTheModelsCodes) {
    const Levels shipped{4080, 2720, 1360}, empty{4080, 3056, 1520}, other{4080, 2592, 1200};
    struct Case {
        const char* name;
        bool gray;
        int sourceWidth, sourceHeight;
        int16_t scaleX, scaleY;
        int whiteRows;
        Levels levels[4];
    };
    const Case cases[] = {
        {"colour 40 x 6", false, 40, 6, 100, 100, 0, {shipped, shipped, shipped, shipped}},
        {"colour 27 x 3 at 150 x 200 percent, other levels",
         false,
         27,
         3,
         150,
         200,
         0,
         {shipped, other, empty, other}},
        {"colour 100 x 5 below a white row",
         false,
         100,
         5,
         100,
         100,
         1,
         {empty, empty, empty, empty}},
        {"gray 39 x 7, odd priming width", true, 39, 7, 100, 100, 0, {shipped}},
        {"gray 20 x 6 at 200 percent", true, 20, 6, 200, 100, 0, {other}},
        {"gray 130 x 4 below two white rows", true, 130, 4, 100, 100, 2, {shipped}},
        {"colour 200 x 12 at 150 percent",
         false,
         200,
         12,
         150,
         100,
         0,
         {other, shipped, other, shipped}},
        {"gray 100 x 12 at 300 percent", true, 100, 12, 300, 100, 0, {empty}},
        {"colour 1030 x 2", false, 1030, 2, 100, 100, 0, {shipped, shipped, other, empty}},
        {"colour 41 x 5, odd width", false, 41, 5, 100, 100, 0, {other, shipped, empty, other}},
        {"colour 100 x 4 at 300 percent, a pixel across chunks",
         false,
         100,
         4,
         300,
         100,
         0,
         {other, shipped, other, empty}},
        {"colour 300 x 3, a large dot beyond 16-bit sums",
         false,
         300,
         3,
         100,
         100,
         0,
         {shipped, {20000, 2720, 1360}, shipped, shipped}},
    };
    VariableReached reached{};
    std::array<int, 4> printed{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int channels = c.gray ? 1 : 3;
        auto pixels = GoldenPixels(c.sourceWidth, c.sourceHeight, channels, 22);
        std::fill_n(pixels.begin(), c.whiteRows * c.sourceWidth * channels, c.gray ? 0 : 255);
        Page page(kDiffusion, !c.gray, c.gray ? 1 : 2);
        page.recipe[287] = 7;
        page.tables = GoldenTables(c.gray);
        const size_t planes = c.gray ? 1 : 4;
        for (size_t p = 0; p < planes; ++p) {
            const Levels& l = c.levels[p];
            page.tables.dotLevels[p][0] = static_cast<uint16_t>(l.L);
            page.tables.dotLevels[p][1] = static_cast<uint16_t>(l.M);
            page.tables.dotLevels[p][2] = static_cast<uint16_t>(l.S);
        }
        page.context.ScaleX = c.scaleX;
        page.context.ScaleY = c.scaleY;
        page.Fill(c.sourceWidth, c.sourceHeight, pixels);
        const int width = page.context.PageRect.endColumn;
        const int height = page.context.PageRect.endRow;
        ASSERT_EQ(page.Band(0, c.sourceHeight), 0);
        const Decoded d = DecodeRaster(page.stream, static_cast<int>(planes),
                                       static_cast<size_t>(2 * width + 31) / 32 * 4);
        ASSERT_EQ(d.error, "");
        ASSERT_EQ(d.rows.size(), static_cast<size_t>(height));

        const auto inks = Separate(page.tables, pixels, c.sourceWidth, c.sourceHeight, c.gray);
        for (size_t p = 0; p < planes; ++p) {
            SCOPED_TRACE("plane " + std::to_string(p));
            const Dots expected = DiffuseVariablePlane(inks[p], width, height, c.scaleX, c.scaleY,
                                                       c.levels[p], reached);
            const Dots actual = EngineCodes(d, static_cast<int>(p), width);
            for (size_t y = 0; y < expected.size(); ++y) {
                EXPECT_EQ(actual[y], expected[y]) << "row " << y;
                for (char code : expected[y]) {
                    ++printed[static_cast<size_t>(code - '0')];
                }
            }
        }
    }
    for (int rule = 0; rule < kVariableRules; ++rule) {
        EXPECT_GT(reached[static_cast<size_t>(rule)], 0) << "rule " << rule;
    }
    for (int code = 0; code < 4; ++code) {
        EXPECT_GT(printed[static_cast<size_t>(code)], 0) << "code " << code;
    }
}

} // namespace
