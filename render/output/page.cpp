/*
 * Frames each page of the job with the commands before and after its content. WritePageHeader and
 * WritePageEnd take turns through two job flags, so a repeated call of either writes nothing. The
 * output method selects raster or vector framing and whether pages are joined into one long plot,
 * where later pages skip the job start and page ends do not advance the paper. WriteDocumentEnd
 * closes the last page, or the joined plot as a whole.
 */
#include "page.h"

#include "attributes.h"
#include "format.h"
#include "spool.h"
#include "transform.h"
#include "writer.h"

#include <algorithm>
#include <cstring>

namespace tzrender {

namespace {

enum class Scaling { Page, JoinedArea, None };

bool HostRasterises(const DevData* dev) {
    return (dev->outputMethod & kOutputRasterMask) != 0;
}

bool AutoConnected(const DevData* dev) {
    return (dev->outputMethod & kOutputAutoConnect) != 0;
}

bool GrayRaster(const DevData* dev) {
    const DWORD format = dev->colourMode & 0xFF;
    return HostRasterises(dev) && (format == kFormatMonochrome || format == kFormatGray);
}

size_t NameLength(const CHAR* name) {
    // The name may fill its field without a terminator, so the search stops at kNameSize.
    const void* end = std::memchr(name, '\0', kNameSize);
    return end != nullptr ? static_cast<size_t>(static_cast<const CHAR*>(end) - name) : kNameSize;
}

// "*CT<n>," printer name, two zero bytes, document name, ";*FF0;".
void WriteTitleBlock(DevData* dev) {
    const size_t printer = NameLength(dev->printerName);
    const size_t document = NameLength(dev->documentName);
    CHAR head[32];
    const size_t n = FormatCmd(head, sizeof head, "*CT%d,", {printer + document + 4});
    SpoolWrite(dev, head, static_cast<DWORD>(n));
    SpoolWrite(dev, dev->printerName, static_cast<DWORD>(printer));
    SpoolWrite(dev, "\0\0", 2);
    SpoolWrite(dev, dev->documentName, static_cast<DWORD>(document));
    SpoolWrite(dev, ";*FF0;", 6);
}

// The page's own area on a joined plot, as input window, scaling and clip window.
void WriteJoinedArea(DevData* dev) {
    const POINTL a = ToPlotter(dev, dev->origin.x, dev->origin.y);
    const POINTL b = ToPlotter(dev, dev->farCorner.x, dev->farCorner.y);
    // The mapping to plotter units may swap the corners, so they are sorted first. Corners (1000,
    // 5000) and (400, 2000) give IP 400,2000,1000,5000, then SC 0,600,0,3000 and IW 0,0,600,3000:
    // one user unit stays one plotter unit, counted from the area's lower corner.
    const LONG x1 = std::min(a.x, b.x);
    const LONG x2 = std::max(a.x, b.x);
    const LONG y1 = std::min(a.y, b.y);
    const LONG y2 = std::max(a.y, b.y);
    PutCmdQuad(dev, ";IP", x1, y1, x2, y2);
    PutCmdQuad(dev, ";SC", 0, x2 - x1, 0, y2 - y1);
    PutCmdQuad(dev, ";IW", 0, 0, x2 - x1, y2 - y1);
}

void WritePageScaling(DevData* dev) {
    if (dev->psLength != 0 && dev->psWidth != 0) {
        PutCmdPair(dev, ";PS", dev->psLength, dev->psWidth);
    } else {
        PutCmd(dev, ";PS");
    }
    PutCmd(dev, ";IP;SC;IW");
}

void WriteVectorSetup(DevData* dev) {
    PutCmd(dev, ";MC0;TR0");
    PutCmd(dev, ";WU0;NP256;PP0");
    // The resolution is an RTL command, so the stream leaves HP-GL/2 for it and the escape below
    // returns.
    EnterRtl(dev, 0);
    PutEscNum(dev, "*t", 'R', static_cast<LONG>(dev->gdiResolution));
    PutCmd(dev, "\x1b%0B");
    ResetPenAttributes(dev);
    ResetWriter(dev);
}

} // namespace

void WritePageHeader(DevData* dev) {
    if ((dev->jobFlags & (kDocumentEnded | kPageHeaderWritten)) != 0) {
        return;
    }
    dev->jobFlags |= kPageHeaderWritten;
    // A page that cannot end would never flush nor advance: the next end is due whatever
    // part of the header this page gets.
    dev->jobFlags &= ~kPageEndWritten;

    // A joined page away from the origin continues a plot already begun; the reset "E" and the
    // title block would break into it.
    const bool continuing = AutoConnected(dev) && (dev->origin.x != 0 || dev->origin.y != 0);
    Scaling scaling = Scaling::None;
    if (!HostRasterises(dev)) {
        scaling = AutoConnected(dev) ? Scaling::JoinedArea : Scaling::Page;
    }

    if (!continuing) {
        if (dev->sentence != nullptr) {
            SpoolWrite(dev, dev->sentence, static_cast<DWORD>(std::strlen(dev->sentence)));
        }
        WriteTitleBlock(dev);
        PutEsc(dev, "E");
    }
    if (GrayRaster(dev)) {
        // Gray and monochrome raster pages stop here, without any HP-GL/2 setup.
        return;
    }
    if (continuing) {
        PutCmd(dev, ";DF");
    } else if ((dev->outputMethod & 1) == 0) {
        PutEsc(dev, "%-1BBP;DF");
    }
    switch (scaling) {
    case Scaling::Page:
        WritePageScaling(dev);
        break;
    case Scaling::JoinedArea:
        WriteJoinedArea(dev);
        break;
    case Scaling::None:
        break;
    }
    if ((dev->outputMethod & kOutputVectorMask) != 0) {
        WriteVectorSetup(dev);
    }
}

void WritePageEnd(DevData* dev) {
    if ((dev->jobFlags & kPageEndWritten) != 0 || (dev->jobFlags & kPageHeaderWritten) == 0) {
        return;
    }
    // With neither vector flag set, the page ends as raster: graphics are closed first, then
    // HP-GL/2 is entered for the page advance.
    if ((dev->jobFlags & (kVectorPagePrimary | kVectorPageOther)) == 0) {
        PutEsc(dev, "*rC");
        PutEsc(dev, "%0BPG;");
    } else if (AutoConnected(dev)) {
        // The joint: the RTL cursor is left at the trailing edge less the overlap, where the
        // next page begins; the plotter gets no page advance.
        POINTL joint = {dev->printableWidth - dev->overlap, dev->printableHeight};
        if ((dev->pageKind & kPageKindRollAcross) != 0) {
            joint = {0, dev->printableHeight - dev->overlap};
        }
        PenMove(dev, kPenMoveNow, {joint.x * 16, joint.y * 16});
        EnterRtl(dev, 1);
        PutCmd(dev, "\x1b%0B");
    } else {
        PutCmd(dev, ";PG;");
    }
    SpoolFlush(dev);
    // Swapping the flags lets the next WritePageHeader through and turns a second WritePageEnd
    // into a no-op.
    dev->jobFlags &= ~kPageHeaderWritten;
    dev->jobFlags |= kPageEndWritten;
}

void WriteDocumentEnd(DevData* dev) {
    const DWORD joined = dev->outputMethod & kOutputAutoConnect;
    // A joined page's end left out the page advance. Clearing auto-connect and forcing the flags
    // makes WritePageEnd run again, even after the last page has ended, and this time send the
    // advance; the bit is restored afterwards.
    if (joined != 0 && dev->origin.x >= 0) {
        dev->outputMethod &= ~kOutputAutoConnect;
        dev->jobFlags |= kPageHeaderWritten;
        dev->jobFlags &= ~kPageEndWritten;
    }
    WritePageEnd(dev);
    dev->outputMethod |= joined;
}

} // namespace tzrender
