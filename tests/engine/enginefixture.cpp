/*
 * Builds pages in memory for the halftone engine, captures the bytes it sends and decodes them
 * back into plane rows for tests to compare. A Page wires its recipe, tables and callbacks into
 * the engine's context; Fill then lays out the planes and buffers, Band renders rows, and Close
 * ends the page. Scale and other context changes that affect sizes belong before Fill, and Fill
 * must come before Band. The callbacks find their page through the context's Owner, but the tables
 * through one file-wide pointer that Band sets just before rendering. DecodeRaster and Separate
 * work without a Page, from a stream or from tables and pixels.
 */
#include "enginefixture.h"

#include "render/raster/rowcodec.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>

namespace enginetest {

using tzengine::HalftoneContext;
using tzengine::TransferTables;

TransferTables LinearTables(bool grayInput) {
    TransferTables t{};
    t.densityMax = 255;
    for (int i = 0; i < 256; ++i) {
        // Colour bytes are light, so they are inverted into densities: 255 gives 0 and 55 gives
        // 200. Gray bytes are taken as densities unchanged.
        const auto d = static_cast<uint16_t>(grayInput ? i : 255 - i);
        t.inputRed[i] = t.inputGreen[i] = t.inputBlue[i] = d;
    }
    for (int d = 0; d < tzengine::kDensityEntries; ++d) {
        // Density 255 gives 4080 by the rule; the entries above 255 are set to full ink instead of
        // continuing the slope.
        const auto ink = static_cast<uint16_t>(d <= 255 ? d * 16 : tzengine::kInkFull);
        for (uint16_t* table : {t.inkK, t.inkC, t.inkM, t.inkY, t.cyanInGreen, t.cyanInBlue,
                                t.magentaInBlue, t.magentaInRed, t.yellowInRed, t.yellowInGreen,
                                t.cyanNeutral, t.magentaNeutral, t.yellowNeutral}) {
            table[d] = ink;
        }
    }
    // Only the first level of each row is set; the others keep the zero from the initialiser, as
    // do the black generation and removal tables.
    for (auto& levels : t.dotLevels) {
        levels[0] = tzengine::kInkFull;
    }
    return t;
}

namespace {

// High byte first: 720 is 0x02D0 and is stored as 02 D0.
void PutBigEndian(Bytes& b, size_t at, int value) {
    b[at] = static_cast<uint8_t>(value >> 8);
    b[at + 1] = static_cast<uint8_t>(value);
}

Page* PageOf(const HalftoneContext* c) {
    return static_cast<Page*>(c->Owner);
}

// Counts each call, refused ones included, so failAtSend is an index over attempts. With
// failAtSend 2, sends 0 and 1 reach the stream, and send 2 sets ownerFailed, which makes later
// sends fail as well. A refused send adds nothing to the stream and returns 1.
int Output(HalftoneContext* c, uint32_t length, const uint8_t* bytes, void*) {
    Page& page = *PageOf(c);
    const int index = page.sends++;
    if (page.ownerFailed || (page.failAtSend >= 0 && index >= page.failAtSend)) {
        page.ownerFailed = true;
        return 1;
    }
    page.stream.append(reinterpret_cast<const char*>(bytes), length);
    return 0;
}

int OwnerFailed(const HalftoneContext* c) {
    return PageOf(c)->ownerFailed ? 1 : 0;
}

// The tables of the page being rendered, copied in as the builder would write them.
const TransferTables* g_tables = nullptr;

// Ignores the recipe it is handed and copies the tables Band last pointed to, so a test can alter
// page.tables between bands.
int CopyTables(const uint8_t*, TransferTables* tables) {
    *tables = *g_tables;
    return 0;
}

} // namespace

// The context receives the address of this Page and of its recipe bytes, so the object must stay
// where it was constructed; a copy's context would still refer to the first one. The words at 282,
// 284 and 286 are the two resolutions and the output mode, which version 7 also keeps high byte
// first.
Page::Page(int method, bool colour, int inkCurveSet) {
    recipe[257] = 7; // version 7, stored high byte first
    PutBigEndian(recipe, 266, inkCurveSet);
    PutBigEndian(recipe, 268, method);
    PutBigEndian(recipe, 282, 720);
    PutBigEndian(recipe, 284, 720);
    PutBigEndian(recipe, 286, 3);
    tables = LinearTables(!colour);
    context.Owner = this;
    context.Output = Output;
    context.OwnerFailed = OwnerFailed;
    context.BuildTables = CopyTables;
    context.ScaleX = context.ScaleY = 100;
    context.RecipeRef = recipe.data();
    context.InputFormat = colour ? tzengine::kInputColour : tzengine::kInputGray;
    context.SegmentCount = 1;
    context.PageEndKind = 2;
}

void Page::Fill(int width, int height, const std::vector<uint8_t>& pixels) {
    sourceWidth = width;
    sourceHeight = height;
    const int channels = context.InputFormat == tzengine::kInputColour ? 3 : 1;
    // Splits interleaved pixels into one plane per channel: with three channels, byte 5 of the
    // input is the third channel of pixel 1.
    planes.assign(static_cast<size_t>(channels), Bytes(static_cast<size_t>(width) * height));
    for (int i = 0; i < width * height; ++i) {
        for (int c = 0; c < channels; ++c) {
            planes[static_cast<size_t>(c)][static_cast<size_t>(i)] =
                pixels[static_cast<size_t>(i * channels + c)];
        }
    }
    // The page size is the source size scaled in percent with integer division: 10 rows at ScaleY
    // 150 give 15. ScaleX and ScaleY must therefore be set before Fill.
    const int sx = context.ScaleX, sy = context.ScaleY;
    context.PageRect = {0, 0, height * sy / 100, width * sx / 100};
    context.PrintRect = context.PageRect;
    context.RowStride = width;
    context.Segment = {0, 0, 0, width};
    // The work size is asked for only now, once rectangles, stride and segment are in the context
    // it is computed from. A result of zero or less leaves the work area empty.
    const int32_t size = tzengine::HalftoneWorkSize(&context);
    // Filled with a nonzero byte, so code that counted on a cleared work area would show up in the
    // output.
    work.assign(size > 0 ? static_cast<size_t>(size) : 0, 0xA5);
    context.WorkArea = work.data();
    context.OutBuffer = out.data();
    context.OutCapacity = static_cast<uint32_t>(out.size());
}

int Page::Band(int first, int end) {
    context.Segment.firstRow = first;
    context.Segment.endRow = end;
    // The plane pointers address the band's first row, not the top of the page: row 3 of a
    // 100-pixel-wide source starts at sample 300.
    const size_t offset = static_cast<size_t>(first) * static_cast<size_t>(sourceWidth);
    if (context.InputFormat == tzengine::kInputColour) {
        context.RedPlane = planes[0].data() + offset;
        context.GreenPlane = planes[1].data() + offset;
        context.BluePlane = planes[2].data() + offset;
    } else {
        context.GrayPlane = planes[0].data() + offset;
    }
    // Set for each band because the pointer is shared by all pages; bands of two pages can then
    // alternate without mixing their tables.
    g_tables = &tables;
    return tzengine::RenderBand(&context);
}

// Renders an empty band just below the last source row with the page end requested, then restores
// the mode so the context is as the test left it.
int Page::Close() {
    const uint8_t mode = context.PageEndMode;
    context.PageEndMode = tzengine::kPageEndNow;
    const int result = Band(sourceHeight, sourceHeight);
    context.PageEndMode = mode;
    return result;
}

// Walks escape sequences made of ESC, a family and a group character, then value and letter pairs.
// On an error it returns at once with the rows decoded so far, so callers should check error
// before trusting the row count.
Decoded DecodeRaster(const std::string& stream, int planes, size_t rowBytes) {
    Decoded d;
    // No compression method is known until a *b#M command arrives; a plane transfer before that is
    // an error.
    int method = -1;
    std::vector<Bytes> row;
    size_t i = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    while (i < stream.size()) {
        if (bytes[i] != 0x1b || i + 2 >= stream.size()) {
            d.error = "stray byte at " + std::to_string(i);
            return d;
        }
        const char family = static_cast<char>(bytes[i + 1]);
        const char group = static_cast<char>(bytes[i + 2]);
        i += 3;
        for (;;) {
            long value = 0;
            bool negative = false;
            if (i < stream.size() && bytes[i] == '-') {
                negative = true;
                ++i;
            }
            while (i < stream.size() && std::isdigit(bytes[i])) {
                value = value * 10 + (bytes[i++] - '0');
            }
            if (negative) {
                value = -value;
            }
            if (i >= stream.size()) {
                d.error = "command cut short";
                return d;
            }
            const char letter = static_cast<char>(bytes[i++]);
            const bool data =
                family == '*' && (group == 'b' || group == 'v') && (letter == 'V' || letter == 'W');
            // These commands are followed by value bytes of payload. The payload of group v is
            // stepped over undecoded, as its bytes could otherwise be taken for commands.
            if (data) {
                if (i + static_cast<size_t>(value) > stream.size()) {
                    d.error = "transfer past the end";
                    return d;
                }
                if (group == 'b') {
                    Bytes plane(rowBytes, 0);
                    // Method 3 codes a row as changes from the one before, but each plane here
                    // starts from zeros, so it is refused.
                    if (method == 3 || method < 0 ||
                        tzraster::DecodeRow(method, bytes + i, static_cast<size_t>(value),
                                            plane.data(), rowBytes) < 0) {
                        d.error = "bad transfer at " + std::to_string(i);
                        return d;
                    }
                    row.push_back(plane);
                    // V adds a plane and W adds the last one and closes the row: four planes
                    // arrive as V, V, V, W.
                    if (letter == 'W') {
                        if (row.size() != static_cast<size_t>(planes)) {
                            d.error = "row with " + std::to_string(row.size()) + " planes";
                            return d;
                        }
                        d.rows.push_back(row);
                        row.clear();
                    }
                }
                i += static_cast<size_t>(value);
            } else if (family == '*' && group == 'b' && letter == 'M') {
                method = static_cast<int>(value);
            } else if (family == '*' && group == 'b' && letter == 'Y') {
                d.skipped += static_cast<int>(value);
            } else if (family == '*' && group == 'r' && letter == 'C') {
                d.ended = true;
            }
            // A lower-case letter keeps the sequence open, so the next value is read under the
            // same family and group; other letters end it.
            if (!std::islower(static_cast<unsigned char>(letter))) {
                break;
            }
        }
    }
    if (!row.empty()) {
        d.error = "unfinished row";
    }
    return d;
}

bool Dot(const Bytes& row, int column) {
    // The leftmost dot is the high bit: column 10 is bit 5 of byte 1.
    return (row[static_cast<size_t>(column / 8)] >> (7 - column % 8)) & 1;
}

const Bytes& StochasticArray() {
    static const Bytes array = [] {
        Bytes a(128 * 128);
        for (size_t i = 0; i < a.size(); ++i) {
            // Each run of 256 indices gives 0 to 253 once and 254 twice, and 16384 entries hold 64
            // such runs.
            a[i] = static_cast<uint8_t>(std::min<size_t>(i % 256, 254));
        }
        // The fixed seed repeats the same order from run to run with a given standard library.
        std::shuffle(a.begin(), a.end(), std::mt19937(128));
        return a;
    }();
    return array;
}

void UseMatrix(Page& page) {
    // The context holds a pointer, which stays valid because the array is a function static.
    page.context.Matrix = StochasticArray().data();
    page.context.MatrixSize = 128;
}

std::vector<uint8_t> Flat(int width, int height, std::initializer_list<uint8_t> pixel) {
    std::vector<uint8_t> all;
    for (int i = 0; i < width * height; ++i) {
        all.insert(all.end(), pixel);
    }
    return all;
}

std::vector<uint8_t> PhotoLike(int width, int height, int channels, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> all;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The ramps wrap: x 30, y 10, channel 0 gives 260, which becomes 4. Noise of 0 to
                // 23 is added and wrapped again, so the image also has hard edges.
                const int smooth = (x * 7 + y * 5 + c * 60) % 256;
                all.push_back(static_cast<uint8_t>((smooth + static_cast<int>(rng() % 24)) % 256));
            }
        }
    }
    return all;
}

// Black Kg[n], each colour its curve less its removal at n.
std::vector<Amounts> Separate(const TransferTables& t, const std::vector<uint8_t>& pixels,
                              int width, int height, bool gray) {
    const size_t planes = gray ? 1 : 4;
    std::vector<Amounts> inks(
        planes, Amounts(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width))));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y * width + x);
            const size_t sy = static_cast<size_t>(y), sx = static_cast<size_t>(x);
            if (gray) {
                // Gray uses the red input table alone.
                inks[0][sy][sx] = t.inkK[t.inputRed[pixels[at]]];
                continue;
            }
            const int r = t.inputRed[pixels[3 * at]];
            const int g = t.inputGreen[pixels[3 * at + 1]];
            const int b = t.inputBlue[pixels[3 * at + 2]];
            // The smallest density is the part common to all three channels and indexes black
            // generation and the removals. Densities 200, 100 and 50 give n = 50.
            const int n = std::min({r, g, b});
            inks[0][sy][sx] = t.blackGeneration[n];
            // Removal can exceed the curve's ink, so the difference stops at zero.
            inks[1][sy][sx] = std::max(t.inkC[r] - t.cyanRemoval[n], 0);
            inks[2][sy][sx] = std::max(t.inkM[g] - t.magentaRemoval[n], 0);
            inks[3][sy][sx] = std::max(t.inkY[b] - t.yellowRemoval[n], 0);
        }
    }
    return inks;
}

} // namespace enginetest
