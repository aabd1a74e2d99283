/*
 * Works out where a picture lies and how its pixels are walked, then writes the escapes that open,
 * fill and close it on the plotter. PlanPicture turns the rectangles into a Picture without
 * sending anything. ImageRasterStart uses that Picture to move the pen, enter raster mode,
 * describe the colours and give the sizes; rows then go out through SendRow, directly or by way of
 * SendPlaneRow, and ImageRasterEnd closes the picture. The raster cursor in DevData is shared
 * state: the start sets it, and the end advances it by the rows of the walk.
 */
#include "render/vector/imageframe.h"

#include "render/band/bandwalk.h"
#include "render/core/palettes.h"
#include "render/output/format.h"
#include "render/output/spool.h"
#include "render/output/writer.h"
#include "render/raster/rowchoice.h"

#include <algorithm>

namespace tzvector {
namespace {

using tzrender::PaletteEntry;

constexpr LONG kDecipointsPerInch = 720;
// Far wider than any plotter's row, and small enough that a member's row buffers (some 14
// bytes a pixel) stay within 32 bits.
constexpr LONG kMostColumns = LONG{1} << 24;
// The first three constants are values for the second byte of the configure-image-data block,
// which tells the plotter how the pixels are laid out: indices by plane, indices by pixel, or
// direct colour by pixel.
constexpr BYTE kByPlane = 0;
constexpr BYTE kByPixel = 1;
constexpr BYTE kDirectByPixel = 3;
constexpr BYTE kBitsPerPrimary = 8;
// Four planes give a 4-bit index, matching the 16 entries of kKcmyPalette.
constexpr BYTE kEngineColourBits = 4;

constexpr ULONG kWhite = PaletteEntry(255, 255, 255);
constexpr ULONG kBlack = PaletteEntry(0, 0, 0);

// Black, then cyan, magenta and yellow each alone; every other combination with black or of
// two inks prints black.
constexpr ULONG kKcmyPalette[16] = {
    kWhite,
    kBlack,
    PaletteEntry(0, 255, 255),
    kBlack,
    PaletteEntry(255, 0, 255),
    kBlack,
    PaletteEntry(0, 0, 255),
    kBlack,
    PaletteEntry(255, 255, 0),
    kBlack,
    PaletteEntry(0, 255, 0),
    kBlack,
    PaletteEntry(255, 0, 0),
    kBlack,
    kBlack,
    kBlack,
};

void PutBytes(DevData* dev, const void* bytes, size_t n) {
    tzrender::SpoolWrite(&dev->writer, bytes, static_cast<DWORD>(n));
}

// "\e*v6W" and the configure-image-data block.
void PutColourBlock(DevData* dev, BYTE encoding, BYTE bitsPerIndex) {
    // The 6 in the escape announces the length of the block, so it must agree with the array's
    // size; the plotter takes exactly that many bytes as data.
    tzrender::PutEsc(&dev->writer, "*v6W");
    const BYTE block[6] = {
        0, encoding, bitsPerIndex, kBitsPerPrimary, kBitsPerPrimary, kBitsPerPrimary};
    PutBytes(dev, block, sizeof block);
}

// The entry's components through the tone tables: grey through the grey table.
void Toned(const DevData* dev, ULONG entry, BYTE toned[3]) {
    const BYTE r = tzrender::RedOf(entry), g = tzrender::GreenOf(entry),
               b = tzrender::BlueOf(entry);
    // A neutral entry goes through one table so that its three components stay equal. With 128,
    // 128, 128 all become lut[0][128], while 128, 128, 129 goes through the three tables of the
    // primaries.
    if (r == g && g == b) {
        toned[0] = toned[1] = toned[2] = dev->lut[0][r];
    } else {
        toned[0] = dev->lut[1][r];
        toned[1] = dev->lut[2][g];
        toned[2] = dev->lut[3][b];
    }
}

// "<r>a<g>b<b>c<index>i", the last entry of the escape ending in "I".
void PutPaletteEntry(DevData* dev, const ULONG entry, ULONG index, bool last) {
    BYTE toned[3];
    Toned(dev, entry, toned);
    char text[64];
    // A lower-case final letter keeps the combined escape open for the next entry and an
    // upper-case one ends it. Components toned to 0 at index 1 give "0a0b0c1i", or "0a0b0c1I" when
    // last.
    const size_t n = tzrender::FormatCmd(text, sizeof text, last ? "%la%lb%lc%lI" : "%la%lb%lc%li",
                                         {toned[0], toned[1], toned[2], index});
    PutBytes(dev, text, n);
}

void PutPalette(DevData* dev, const ULONG* entries, ULONG count) {
    // An empty palette must send nothing at all: the "*v" below would otherwise be left open, with
    // no entry to end it.
    if (count == 0) {
        return;
    }
    tzrender::PutEsc(&dev->writer, "*v");
    for (ULONG i = 0; i < count; ++i) {
        PutPaletteEntry(dev, entries[i], i, i + 1 == count);
    }
}

void DescribeColours(DevData* dev, const PictureColours& colours) {
    tzrender::PlotWriter* w = &dev->writer;
    switch (colours.kind) {
    case PictureKind::kEngineColour:
        tzrender::PutEsc(w, "*v1N");
        PutColourBlock(dev, kByPlane, kEngineColourBits);
        PutPalette(dev, kKcmyPalette, 16);
        break;
    case PictureKind::kEngineMono:
        tzrender::PutEsc(w, "*v1N");
        PutColourBlock(dev, kByPlane, 1);
        // Here both entries get an escape of their own, so both are sent as the last one.
        for (ULONG i = 0; i < 2; ++i) {
            tzrender::PutEsc(w, "*v");
            PutPaletteEntry(dev, kInkPalette[i], i, true);
        }
        break;
    case PictureKind::kIndexed: {
        const bool byPixel = colours.byPixel && SurfaceFormat(dev) != kColourModeMonochrome;
        PutColourBlock(dev, byPixel ? kByPixel : kByPlane, colours.bitsPerIndex);
        PutPalette(dev, colours.palette, colours.count);
        // 0 makes white source pixels transparent, leaving what lies beneath them; 1 makes them
        // opaque.
        tzrender::PutEsc(w, colours.transparent ? "*v0N" : "*v1N");
        break;
    }
    case PictureKind::kDirect:
        tzrender::PutEsc(&dev->writer, "*v6W");
        {
            // Direct colour has no index, hence 0 bits for it, and no palette follows.
            const BYTE block[6] = {
                0, kDirectByPixel, 0, kBitsPerPrimary, kBitsPerPrimary, kBitsPerPrimary};
            PutBytes(dev, block, sizeof block);
        }
        tzrender::PutEsc(w, "*v1N");
        break;
    }
}

// Device pixels as decipoints plus one, in single precision as the plotter's scaling expects.
LONG Decipoints(LONG pixels, DWORD resolution) {
    // A resolution of 0 is taken as 1 to avoid dividing by zero. The cast drops the fraction
    // before 1 is added: 600 pixels at 300 per inch give 1440 + 1 = 1441.
    const float r = static_cast<float>(resolution != 0 ? resolution : 1);
    return static_cast<LONG>(static_cast<float>(pixels) * kDecipointsPerInch / r) + 1;
}

void PutFrame(DevData* dev, const Picture& picture) {
    tzrender::PlotWriter* w = &dev->writer;
    const PictureWalk& walk = picture.walk;
    tzrender::PutEscNum(w, "*r", 'S', walk.columns);
    tzrender::PutEscNum(w, "*r", 'T', walk.rows);
    // The destination size counts when both of its sides are positive and at least one differs
    // from the walk; otherwise the picture goes out at one source pixel per device pixel. For 100
    // source columns on 300 device columns at 300 per inch, "S" is 100 and "H" is 721.
    const bool scaled =
        picture.destinationColumns > 0 && picture.destinationRows > 0 &&
        (picture.destinationColumns != walk.columns || picture.destinationRows != walk.rows);
    const LONG columns = scaled ? picture.destinationColumns : walk.columns;
    const LONG rows = scaled ? picture.destinationRows : walk.rows;
    const DWORD resolution = dev->writer.transform.gdiResolution;
    tzrender::PutEscNum(w, "*t", 'H', Decipoints(columns, resolution));
    tzrender::PutEscNum(w, "*t", 'V', Decipoints(rows, resolution));
    // Starts the raster at the current position with scaling on, so the source and destination
    // sizes above must already have been sent.
    tzrender::PutEsc(w, "*r3A");
}

// Sorts the edges, so that a rectangle given right to left or bottom to top still has a positive
// width and height.
RECTL Ordered(const RECTL& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

} // namespace

const ULONG kInkPalette[2] = {kWhite, kBlack};
// Here a set bit means white, the reverse of kInkPalette, so a surface's own indices can be sent
// unchanged.
const ULONG kSurfacePalette[2] = {kBlack, kWhite};
// The index bits are cyan 1, magenta 2 and yellow 4. Index 3 is therefore cyan with magenta, which
// is blue (0, 0, 255), and 7 is black.
const ULONG kCmyPalette[8] = {
    kWhite,
    PaletteEntry(0, 255, 255),
    PaletteEntry(255, 0, 255),
    PaletteEntry(0, 0, 255),
    PaletteEntry(255, 255, 0),
    PaletteEntry(0, 255, 0),
    PaletteEntry(255, 0, 0),
    kBlack,
};

DWORD SurfaceFormat(const DevData* dev) {
    return dev->colourMode & kColourModeSurfaceMask;
}

// Fills the walk, the destination size, the corner and the cursor before deciding on the result.
// With an unknown page kind it returns before touching the picture.
Planned PlanPicture(const DevData* dev, const ImageSource& source, const ImageRects& rects,
                    Picture& picture) {
    tzband::WalkDirections d;
    if (!tzband::PlanDirections(dev->pageKind, false, d)) {
        return Planned::kRefused;
    }
    const RECTL s = Ordered(rects.source);
    const LONG left = std::max(s.left, LONG{0}), top = std::max(s.top, LONG{0});
    const LONG right = std::min(s.right, source.width), bottom = std::min(s.bottom, source.height);
    // A rectangle wholly outside the bitmap gives crossed edges, and these are raised to an empty
    // size: 50 to 80 on a bitmap 40 wide becomes 50 to 40, so the width is 0.
    const LONG width = std::max(right - left, LONG{0}), height = std::max(bottom - top, LONG{0});
    const LONG stepX = d.xForward ? 1 : -1, stepY = d.yForward ? 1 : -1;
    PictureWalk& w = picture.walk;
    // The right and bottom edges are exclusive, so a backward walk starts one pixel inside them.
    w.x = d.xForward ? left : right - 1;
    w.y = d.yForward ? top : bottom - 1;
    // When the scan runs along y, source columns become picture rows. A 200 by 100 source scanned
    // with y backward and x forward starts at (0, 99), has 100 columns going up and 200 rows going
    // right.
    if (d.alongX) {
        w = {width, height, w.x, w.y, stepX, 0, 0, stepY};
    } else {
        w = {height, width, w.x, w.y, 0, stepY, stepX, 0};
    }
    const RECTL dest = Ordered(rects.destination);
    const LONG destWidth = dest.right - dest.left, destHeight = dest.bottom - dest.top;
    picture.destinationColumns = d.alongX ? destWidth : destHeight;
    picture.destinationRows = d.alongX ? destHeight : destWidth;
    // The corner is an edge of the destination, not a pixel, so a backward direction takes right
    // or bottom itself, without the 1 subtracted for the source.
    picture.corner = {d.xForward ? dest.left : dest.right, d.yForward ? dest.top : dest.bottom};
    tzband::ScanBox box;
    const tzrender::PlotTransform& t = dev->writer.transform;
    // The cursor is the destination's place in the page's scan order. The dither rows read it to
    // choose their matrix line and column, which keeps neighbouring pictures in step.
    tzband::MapToScanOrder(dev->pageKind, t.printableWidth, t.printableHeight,
                           {dest.left, dest.top, dest.right, dest.bottom}, box);
    picture.cursor = {box.firstColumn, box.firstRow};
    // Emptiness is tested before the refusals, so an empty picture succeeds even when the source
    // has no pixels.
    if (w.columns <= 0 || w.rows <= 0) {
        return Planned::kEmpty;
    }
    return source.scan0 == nullptr || w.columns > kMostColumns ? Planned::kRefused
                                                               : Planned::kPicture;
}

void ImageRasterStart(DevData* dev, const Picture& picture, const PictureColours& colours) {
    tzrender::PlotWriter* w = &dev->writer;
    // The shift turns whole device pixels into fixed point with four fraction bits: 10 becomes
    // 160. The move comes before raster mode is entered, and the picture then starts at that
    // position.
    tzrender::PenMove(w, tzrender::kPenMoveNow, {picture.corner.x << 4, picture.corner.y << 4});
    tzrender::EnterRtl(w, 1);
    dev->rasterCursor = picture.cursor;
    // The palette is pushed before DescribeColours changes it.
    tzrender::PutEsc(w, "*p0P");
    DescribeColours(dev, colours);
    PutFrame(dev, picture);
}

void ImageRasterEnd(DevData* dev, const Picture& picture) {
    tzrender::LeaveRtl(&dev->writer);
    dev->rasterCursor.y += picture.walk.rows;
}

void SendRow(DevData* dev, int switchTo, const BYTE* data, size_t size, bool lastPlane) {
    // kNoMethod means that the method already in force also fits this row. A switch has to precede
    // the transfer, since it decides how the plotter decodes the data.
    if (switchTo != tzraster::kNoMethod) {
        tzrender::PutEscNum(&dev->writer, "*b", 'M', switchTo);
    }
    // "V" carries a plane with more to follow and "W" completes the row, so a three-plane row goes
    // out as V, V, W. A size of 0 still sends the escape, which keeps planes and rows counted.
    tzrender::PutEscNum(&dev->writer, "*b", lastPlane ? 'W' : 'V', static_cast<LONG>(size));
    PutBytes(dev, data, size);
}

void StartPlaneRows(DevData* dev, int& mode) {
    constexpr int kPacked = 2;
    tzrender::PutEscNum(&dev->writer, "*b", 'M', kPacked);
    // The caller's mode has to match what the plotter was just told, because the choice for the
    // following rows starts from it.
    mode = kPacked;
}

void SendPlaneRow(DevData* dev, const BYTE* row, size_t n, BYTE* packed, int& mode,
                  bool lastPlane) {
    // The chosen data may lie in the row or in the packed buffer, so both must stay unchanged
    // until SendRow returns.
    const tzraster::RowTransfer t = tzraster::ChoosePictureRow(row, n, packed, mode);
    SendRow(dev, t.switchTo, t.data, t.size, lastPlane);
}

// Puts the cursor back to column 0, row 0 in memory, without sending anything to the plotter.
void ResetRasterCursor(DevData* dev) {
    dev->rasterCursor = {0, 0};
}

} // namespace tzvector
