/*
 * Writes the commands that open and close a page, and the end of a joined plot. WritePageHeader
 * and WritePageEnd work as a pair through two job flags: the header sets kPageHeaderWritten and
 * clears kPageEndWritten, the end does the reverse, so a repeated call of either writes nothing.
 * On a joined plot the first page gets the full header, later pages only what places them, and
 * WritePageEnd leaves a joint instead of a page advance. WriteDocumentEnd then changes the flags
 * for a moment to get the one advance the plot needs.
 */
#include "render/core/pageframe.h"

#include "render/output/attributes.h"
#include "render/output/format.h"
#include "render/output/spool.h"
#include "render/output/transform.h"
#include "render/output/writer.h"

#include <algorithm>
#include <cstring>

namespace tzrender {

namespace {

// Page names the paper size and resets the windows to their defaults, JoinedArea gives the page
// its own part of the plot, and None is for pages the host rasterises.
enum class Scaling { Page, JoinedArea, None };

bool AutoConnected(const DevData* dev) {
    return (dev->outputMethod & kOutputAutoConnect) != 0;
}

bool GrayRaster(const DevData* dev) {
    const DWORD format = dev->colourMode & kColourModeSurfaceMask;
    return HostRasterises(dev) && (format == kColourModeMonochrome || format == kColourModeGray);
}

// The search is bounded: a name without a terminator counts as kNameSize characters instead of
// being read past its array.
size_t NameLength(const CHAR* name) {
    const void* end = std::memchr(name, '\0', kNameSize);
    return end != nullptr ? static_cast<size_t>(static_cast<const CHAR*>(end) - name) : kNameSize;
}

// "*CT<n>," printer name, two zero bytes, document name, ";*FF0;".
void WriteTitleBlock(DevData* dev) {
    const size_t printer = NameLength(dev->printerName);
    const size_t document = NameLength(dev->documentName);
    CHAR head[32];
    // The count is both name lengths plus 4: names of 5 and 8 characters give "*CT17,".
    const size_t n = FormatCmd(head, sizeof head, "*CT%d,", {printer + document + 4});
    SpoolWrite(&dev->writer, head, static_cast<DWORD>(n));
    SpoolWrite(&dev->writer, dev->printerName, static_cast<DWORD>(printer));
    // The length is given explicitly because the zero bytes would end a string.
    SpoolWrite(&dev->writer, "\0\0", 2);
    SpoolWrite(&dev->writer, dev->documentName, static_cast<DWORD>(document));
    SpoolWrite(&dev->writer, ";*FF0;", 6);
}

// The page's own area on a joined plot, as input window, scaling and clip window.
void WriteJoinedArea(DevData* dev) {
    const POINTL a = ToPlotter(dev->writer.transform, dev->origin.x, dev->origin.y);
    const POINTL b = ToPlotter(dev->writer.transform, dev->farCorner.x, dev->farCorner.y);
    // The corners are put in ascending order, whichever way the transform turns or mirrors the
    // page.
    const LONG x1 = std::min(a.x, b.x);
    const LONG x2 = std::max(a.x, b.x);
    const LONG y1 = std::min(a.y, b.y);
    const LONG y2 = std::max(a.y, b.y);
    PutCmdQuad(&dev->writer, ";IP", x1, y1, x2, y2);
    // SC takes its limits as x pair, then y pair, unlike IP and IW. One user unit equals one
    // plotter unit: an area from x = 1000 to 4000 is scaled 0 to 3000.
    PutCmdQuad(&dev->writer, ";SC", 0, x2 - x1, 0, y2 - y1);
    PutCmdQuad(&dev->writer, ";IW", 0, 0, x2 - x1, y2 - y1);
}

void WritePageScaling(DevData* dev) {
    // Both lengths are needed; if either is 0, a bare PS leaves the size to the plotter's default.
    if (dev->psLength != 0 && dev->psWidth != 0) {
        PutCmdPair(&dev->writer, ";PS", dev->psLength, dev->psWidth);
    } else {
        PutCmd(&dev->writer, ";PS");
    }
    PutCmd(&dev->writer, ";IP;SC;IW");
}

void WriteVectorSetup(DevData* dev) {
    PutCmd(&dev->writer, ";MC0;TR0");
    PutCmd(&dev->writer, ";WU0;NP256;PP0");
    // The resolution is an RTL command, so the stream leaves HP-GL/2 for it and returns with
    // "%0B".
    EnterRtl(&dev->writer, 0);
    PutEscNum(&dev->writer, "*t", 'R', static_cast<LONG>(dev->writer.transform.gdiResolution));
    PutCmd(&dev->writer, "\x1b%0B");
    ResetPenAttributes(&dev->writer);
    ResetWriter(&dev->writer);
}

} // namespace

void WritePageHeader(DevData* dev) {
    if ((dev->writer.jobFlags & (kDocumentEnded | kPageHeaderWritten)) != 0) {
        return;
    }
    dev->writer.jobFlags |= kPageHeaderWritten;
    // A page that cannot end would never flush nor advance: the next end is due whatever
    // part of the header this page gets.
    dev->writer.jobFlags &= ~kPageEndWritten;

    // Only the first page of a joined plot lies at 0, 0; any other origin means that the plot is
    // already under way.
    const bool continuing = AutoConnected(dev) && (dev->origin.x != 0 || dev->origin.y != 0);
    Scaling scaling = Scaling::None;
    if (!HostRasterises(dev)) {
        scaling = AutoConnected(dev) ? Scaling::JoinedArea : Scaling::Page;
    }

    // The sentence, title block and reset open the plot; a reset between joined pages would break
    // it apart.
    if (!continuing) {
        if (dev->sentence != nullptr) {
            SpoolWrite(&dev->writer, dev->sentence, static_cast<DWORD>(std::strlen(dev->sentence)));
        }
        WriteTitleBlock(dev);
        PutEsc(&dev->writer, "E");
    }
    // Monochrome and gray rasters need none of the HP-GL/2 commands below.
    if (GrayRaster(dev)) {
        return;
    }
    if (continuing) {
        // A continuing vector page is still in HP-GL/2 from the joint and only needs its defaults
        // back, while a first page must enter the language and begin the plot.
        PutCmd(&dev->writer, ";DF");
    } else if ((dev->outputMethod & kOutputRasterBit) == 0) {
        PutEsc(&dev->writer, "%-1BBP;DF");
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
    if ((dev->writer.jobFlags & kPageEndWritten) != 0 ||
        (dev->writer.jobFlags & kPageHeaderWritten) == 0) {
        return;
    }
    // A raster page has to end its raster and enter HP-GL/2 before PG can advance the page; a
    // vector page is already there.
    if ((dev->writer.jobFlags & (kVectorPagePrimary | kVectorPageOther)) == 0) {
        PutEsc(&dev->writer, "*rC");
        PutEsc(&dev->writer, "%0BPG;");
    } else if (AutoConnected(dev)) {
        // The joint: the RTL cursor is left at the trailing edge less the overlap, where the
        // next page begins; the plotter gets no page advance.
        POINTL joint = {dev->writer.transform.printableWidth - dev->overlap,
                        dev->writer.transform.printableHeight};
        if ((dev->pageKind & kPageAcrossBit) != 0) {
            joint = {0, dev->writer.transform.printableHeight - dev->overlap};
        }
        // Both coordinates are scaled by 16 for PenMove: width 1000 less overlap 10 gives 990,
        // passed as 15840.
        PenMove(&dev->writer, kPenMoveNow, {joint.x * 16, joint.y * 16});
        EnterRtl(&dev->writer, 1);
        PutCmd(&dev->writer, "\x1b%0B");
    } else {
        PutCmd(&dev->writer, ";PG;");
    }
    SpoolFlush(&dev->writer);
    dev->writer.jobFlags &= ~kPageHeaderWritten;
    dev->writer.jobFlags |= kPageEndWritten;
}

void WriteDocumentEnd(DevData* dev) {
    const DWORD joined = dev->outputMethod & kOutputAutoConnect;
    // The last page's end left only a joint and set the flags to "ended". Without the auto-connect
    // bit WritePageEnd takes the ";PG;" or raster branch, and the two flags make it run once more.
    // A plot on which no page was placed gets no such end.
    if (joined != 0 && dev->origin.x >= 0) {
        dev->outputMethod &= ~kOutputAutoConnect;
        dev->writer.jobFlags |= kPageHeaderWritten;
        dev->writer.jobFlags &= ~kPageEndWritten;
    }
    WritePageEnd(dev);
    // Puts the auto-connect bit back, so the instance keeps its output method for a further
    // document.
    dev->outputMethod |= joined;
}

} // namespace tzrender
