#include "writer.h"

#include "format.h"
#include "spool.h"
#include "transform.h"

#include <cstdint>
#include <cstring>

namespace tzrender {

namespace {

constexpr WORD kPeClosed = 1;
constexpr CHAR kEsc = '\x1b';
constexpr POINTL kNoPosition = {-99, -99};

void Append(DevData* dev, const CHAR* text, size_t length) {
    SpoolWrite(dev, text, static_cast<DWORD>(length));
}

void AppendScratch(DevData* dev, size_t length) {
    Append(dev, dev->writer.scratch, length);
}

// Signed value to its polyline code, written in base 32 with the low group first: every
// group but the last as group + 63, the last as group + 95.
size_t EncodeNumber(CHAR* out, LONG value) {
    uint64_t code = value >= 0 ? 2 * static_cast<uint64_t>(value)
                               : 2 * (0 - static_cast<uint64_t>(static_cast<int64_t>(value))) + 1;
    size_t n = 0;
    do {
        const uint64_t group = code & 31;
        code >>= 5;
        out[n++] = static_cast<CHAR>(group + (code != 0 ? 63 : 95));
    } while (code != 0);
    return n;
}

void PutPolyline(DevData* dev, const CHAR* flags, LONG x, LONG y) {
    CHAR* out = dev->writer.scratch;
    size_t n = 0;
    if ((dev->writer.peClosed & kPeClosed) != 0) {
        std::memcpy(out, ";PE7", 4);
        n = 4;
        dev->writer.peClosed &= ~kPeClosed;
    }
    for (; *flags != '\0'; ++flags) {
        out[n++] = *flags;
    }
    n += EncodeNumber(out + n, x);
    n += EncodeNumber(out + n, y);
    AppendScratch(dev, n);
}

} // namespace

void PutCmd(DevData* dev, const CHAR* text) {
    Append(dev, text, std::strlen(text));
    dev->writer.peClosed = kPeClosed;
}

void PutCmdPair(DevData* dev, const CHAR* prefix, LONG a, LONG b) {
    AppendScratch(dev, FormatCmd(dev->writer.scratch, kScratchSize, "%s%d,%d", {prefix, a, b}));
    dev->writer.peClosed = kPeClosed;
}

void PutCmdQuad(DevData* dev, const CHAR* prefix, LONG a, LONG b, LONG c, LONG d) {
    AppendScratch(
        dev, FormatCmd(dev->writer.scratch, kScratchSize, "%s%d,%d,%d,%d", {prefix, a, b, c, d}));
    dev->writer.peClosed = kPeClosed;
}

void PutEsc(DevData* dev, const CHAR* text) {
    AppendScratch(dev, FormatCmd(dev->writer.scratch, kScratchSize, "%c%s", {kEsc, text}));
}

void PutEscNum(DevData* dev, const CHAR* prefix, CHAR letter, LONG number) {
    AppendScratch(dev, FormatCmd(dev->writer.scratch, kScratchSize, "%c%s%d%c",
                                 {kEsc, prefix, number, letter}));
}

void EnterRtl(DevData* dev, LONG mode) {
    PutCmd(dev, ";");
    PutEscNum(dev, "%", 'A', mode);
}

void LeaveRtl(DevData* dev) {
    PutEsc(dev, "*rC");
    PutEsc(dev, "*p1P");
    PutCmd(dev, "\x1b%0B");
}

void PutPEAbsolute(DevData* dev, LONG x, LONG y) {
    PutPolyline(dev, "<=", x, y);
}

void PutPERelative(DevData* dev, LONG x, LONG y) {
    PutPolyline(dev, "", x, y);
}

void PenMove(DevData* dev, WORD action, POINTFIX point) {
    WriterState& writer = dev->writer;
    if (writer.vectorOutput == 0) {
        return;
    }
    const POINTL to = ToPlotter(dev, point.x >> 4, point.y >> 4);
    const LONG dx = to.x - writer.position.x;
    const LONG dy = to.y - writer.position.y;
    const bool still = dx == 0 && dy == 0;
    switch (action) {
    case kPenDraw:
        if (still && writer.lastAction == kPenDraw) {
            return;
        }
        if (writer.lastAction == kPenMove) {
            PutPEAbsolute(dev, writer.position.x, writer.position.y);
        }
        PutPERelative(dev, dx, dy);
        break;
    case kPenMove:
        if (still) {
            return;
        }
        break;
    case kPenMoveNow:
        PutPEAbsolute(dev, to.x, to.y);
        break;
    default:
        break;
    }
    writer.position = to;
    writer.lastAction = action;
}

void ResetWriter(DevData* dev) {
    WriterState& writer = dev->writer;
    writer.peClosed = kPeClosed;
    writer.position = kNoPosition;
    writer.lastAction = kPenMove;
    writer.vectorOutput = 1;
    PenMove(dev, kPenMoveNow, {0, 0});
}

} // namespace tzrender
