/*
 * Turns pen steps and command requests into plotter bytes and hands them to SpoolWrite, building
 * all but the ready-made text in pen.scratch first. PenMove sends a device point through ToPlotter
 * and writes it as polyline-encoded pairs. The peClosed bit ties the two kinds of output together:
 * the HP-GL/2 writers set it, and the next encoded pair sees it, writes the PE opening again and
 * clears it. ResetWriter gives the pen state its starting values, so it has to come before a
 * page's pen steps.
 */
#include "render/output/writer.h"

#include "render/output/format.h"
#include "render/output/spool.h"
#include "render/output/transform.h"

#include <cstdint>
#include <cstring>

namespace tzrender {

namespace {

constexpr WORD kPeClosed = 1;
constexpr CHAR kEsc = '\x1b';
constexpr POINTL kNoPosition = {-99, -99};

void Append(PlotWriter* writer, const CHAR* text, size_t length) {
    SpoolWrite(writer, text, static_cast<DWORD>(length));
}

void AppendScratch(PlotWriter* writer, size_t length) {
    Append(writer, writer->pen.scratch, length);
}

// Signed value to its polyline code, written in base 32 with the low group first: every
// group but the last as group + 63, the last as group + 95.
size_t EncodeNumber(CHAR* out, LONG value) {
    // Doubling leaves bit 0 for the sign: 100 becomes 200, whose groups 8 and 6 give "Ge", and -3
    // becomes 7, which gives "f". In 64 bits even the lowest LONG can be negated and doubled
    // without overflow.
    uint64_t code = value >= 0 ? 2 * static_cast<uint64_t>(value)
                               : 2 * (0 - static_cast<uint64_t>(static_cast<int64_t>(value))) + 1;
    size_t n = 0;
    // The test comes last so that zero still gets its one byte.
    do {
        const uint64_t group = code & 31;
        code >>= 5;
        out[n++] = static_cast<CHAR>(group + (code != 0 ? 63 : 95));
    } while (code != 0);
    return n;
}

void PutPolyline(PlotWriter* writer, const CHAR* flags, LONG x, LONG y) {
    CHAR* out = writer->pen.scratch;
    size_t n = 0;
    // Clearing the bit lets the pairs that follow share one open instruction.
    if ((writer->pen.peClosed & kPeClosed) != 0) {
        std::memcpy(out, ";PE7", 4);
        n = 4;
        writer->pen.peClosed &= ~kPeClosed;
    }
    for (; *flags != '\0'; ++flags) {
        out[n++] = *flags;
    }
    n += EncodeNumber(out + n, x);
    n += EncodeNumber(out + n, y);
    AppendScratch(writer, n);
}

} // namespace

void PutCmd(PlotWriter* writer, const CHAR* text) {
    PutCmdBytes(writer, text, std::strlen(text));
}

void PutCmdBytes(PlotWriter* writer, const CHAR* bytes, size_t length) {
    Append(writer, bytes, length);
    writer->pen.peClosed = kPeClosed;
}

void PutCmdPair(PlotWriter* writer, const CHAR* prefix, LONG a, LONG b) {
    AppendScratch(writer, FormatCmd(writer->pen.scratch, kScratchSize, "%s%d,%d", {prefix, a, b}));
    writer->pen.peClosed = kPeClosed;
}

void PutCmdQuad(PlotWriter* writer, const CHAR* prefix, LONG a, LONG b, LONG c, LONG d) {
    AppendScratch(writer, FormatCmd(writer->pen.scratch, kScratchSize, "%s%d,%d,%d,%d",
                                    {prefix, a, b, c, d}));
    writer->pen.peClosed = kPeClosed;
}

// Leaves peClosed alone, so a caller that interrupts the encoded pairs needs a PutCmd as well, as
// in EnterRtl and LeaveRtl.
void PutEsc(PlotWriter* writer, const CHAR* text) {
    AppendScratch(writer, FormatCmd(writer->pen.scratch, kScratchSize, "%c%s", {kEsc, text}));
}

void PutEscNum(PlotWriter* writer, const CHAR* prefix, CHAR letter, LONG number) {
    AppendScratch(writer, FormatCmd(writer->pen.scratch, kScratchSize, "%c%s%d%c",
                                    {kEsc, prefix, number, letter}));
}

void EnterRtl(PlotWriter* writer, LONG mode) {
    PutCmd(writer, ";");
    PutEscNum(writer, "%", 'A', mode);
}

void LeaveRtl(PlotWriter* writer) {
    PutEsc(writer, "*rC");
    PutEsc(writer, "*p1P");
    PutCmd(writer, "\x1b%0B");
}

void PutPEAbsolute(PlotWriter* writer, LONG x, LONG y) {
    PutPolyline(writer, "<=", x, y);
}

void PutPERelative(PlotWriter* writer, LONG x, LONG y) {
    PutPolyline(writer, "", x, y);
}

void PenMove(PlotWriter* writer, WORD action, POINTFIX point) {
    PenState& pen = writer->pen;
    if (pen.vectorOutput == 0) {
        return;
    }
    const POINTL to = ToPlotter(writer->transform, point.x >> 4, point.y >> 4);
    // The difference is taken between converted points, so rounding does not add up along a line.
    // Both points lie within 30 bits, so it fits a LONG.
    const LONG dx = to.x - pen.position.x;
    const LONG dy = to.y - pen.position.y;
    const bool still = dx == 0 && dy == 0;
    switch (action) {
    case kPenDraw:
        // A draw to the same point adds nothing to a line in progress, but after a move it still
        // goes out as the pair 0,0 and marks a dot.
        if (still && pen.lastAction == kPenDraw) {
            return;
        }
        // Writes the held-back move; of several moves in a row only the last position goes out.
        if (pen.lastAction == kPenMove) {
            PutPEAbsolute(writer, pen.position.x, pen.position.y);
        }
        PutPERelative(writer, dx, dy);
        break;
    case kPenMove:
        // lastAction stays as it was, so a draw after this continues the line without lifting the
        // pen.
        if (still) {
            return;
        }
        break;
    case kPenMoveNow:
        PutPEAbsolute(writer, to.x, to.y);
        break;
    default:
        break;
    }
    pen.position = to;
    pen.lastAction = action;
}

void ResetWriter(PlotWriter* writer) {
    PenState& pen = writer->pen;
    pen.peClosed = kPeClosed;
    pen.position = kNoPosition;
    pen.lastAction = kPenMove;
    // Must be set before the call below, since PenMove returns at once while it is zero.
    pen.vectorOutput = 1;
    PenMove(writer, kPenMoveNow, {0, 0});
}

} // namespace tzrender
