/*
 * Frames halftone rows as RTL commands in the engine's block. Each function builds its bytes in
 * the block's Rest() and calls Commit only when every piece has fitted, so a failed call adds
 * nothing. The start and the end write only for kPageEndRaster, while rows are written whatever
 * the page-end kind. The caller keeps the compression mode and passes it from row to row.
 */
#include "render/raster/engineraster.h"

#include "render/raster/rowchoice.h"

#include <string_view>

namespace tzraster {
namespace {

using namespace std::string_view_literals;

constexpr int kWordBits = 32;

// Black only: a one-byte index of 8 bits per primary, white at 0 and black at 1.
constexpr std::string_view kBlackColourDescription =
    "\x1b*v6W\0\0\x03\x08\x08\x08\x1b*v255a255b255c0I\x1b*v0a0b0c1I"sv;
constexpr std::string_view kKcmyColourDescription = "\x1b*r-4U"sv;

// Rounds up to whole 32-bit words: 1001 dots of two bits are 2002 bits, sent as 2016. The width is
// widened before doubling so that it cannot overflow.
int64_t RasterWidthBits(const RasterFrame& frame) {
    const int64_t bits = int64_t{frame.rowDots} * (frame.twoBitsPerDot ? 2 : 1);
    return (bits + kWordBits - 1) / kWordBits * kWordBits;
}

} // namespace

bool EngineRasterStart(RtlBlock& out, const RasterFrame& frame) {
    if (frame.pageEndKind != kPageEndRaster) {
        return true;
    }
    // A view carries its length, which the black description needs because it contains zero bytes.
    std::string_view colour;
    if (frame.planeKind == kPlaneKindBlack) {
        colour = kBlackColourDescription;
    } else if (frame.planeKind == kPlaneKindKcmy) {
        colour = kKcmyColourDescription;
    } else {
        return false;
    }
    RtlBlock start = out.Rest();
    const int32_t leadingRows = frame.printRect[0] - frame.pageRect[0];
    bool ok = start.Put("\x1b%0A\x1b&a1N"sv);
    if (frame.planeKind == kPlaneKindBlack) {
        ok = ok && start.PutNumber("*t", frame.resolution, 'R');
    }
    ok = ok && start.PutNumber("*r", RasterWidthBits(frame), 'S');
    if (!frame.openLength) {
        ok = ok && start.PutNumber("*r", frame.pageRect[2] - frame.pageRect[0], 'T');
    }
    ok = ok && start.Put(colour) && start.Put("\x1b*r1A"sv);
    // The skip counts raster rows, so it follows the raster start: a page from row 0 with printing
    // from row 120 gives "*b120Y".
    if (leadingRows > 0) {
        ok = ok && start.PutNumber("*b", leadingRows, 'Y');
    }
    if (ok) {
        out.Commit(start);
    }
    return ok;
}

int EngineWriteRow(RtlBlock& out, const uint8_t* row, size_t n, bool compress, bool lastPlane,
                   int16_t& mode, uint8_t* packed) {
    // The choice works on a copy, and mode takes it over only after the commit. A row that did not
    // fit therefore leaves mode matching the commands already in the block.
    int method = mode;
    const RowTransfer transfer = ChooseEngineRow(row, n, compress, packed, method);
    RtlBlock rest = out.Rest();
    const bool ok =
        (transfer.switchTo == kNoMethod || rest.PutNumber("*b", transfer.switchTo, 'M')) &&
        rest.PutNumber("*b", static_cast<int64_t>(transfer.size), lastPlane ? 'W' : 'V') &&
        rest.Put(transfer.data, transfer.size);
    if (!ok) {
        return -1;
    }
    out.Commit(rest);
    mode = static_cast<int16_t>(method);
    return static_cast<int>(rest.used());
}

bool EngineRasterEnd(RtlBlock& out, int pageEndKind, int32_t rowsLeft) {
    if (pageEndKind != kPageEndRaster) {
        return true;
    }
    RtlBlock end = out.Rest();
    bool ok = true;
    // The skip belongs to the open raster and has to precede "*rC".
    if (rowsLeft > 0) {
        ok = end.PutNumber("*b", rowsLeft, 'Y');
    }
    ok = ok && end.Put("\x1b*rC"sv);
    if (ok) {
        out.Commit(end);
    }
    return ok;
}

} // namespace tzraster
