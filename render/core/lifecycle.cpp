// The document and page lifecycle: job state, the placement of pages on a joined plot, and
// when the page header and page end are written.
#include "render/core/lifecycle.h"

#include <winddi.h>

#include "render/output/attributes.h"
#include "render/core/pageframe.h"
#include "render/core/rastersurface.h"
#include "render/vector/images.h"

#include <cstring>

namespace tzrender {

namespace {

constexpr char kSpecialPrefix[] = "dovivadi21";
constexpr size_t kSpecialLength = sizeof kSpecialPrefix - 1;

// Only A to Z are folded; other characters pass through unchanged, whatever the locale.
WCHAR Lower(WCHAR c) {
    return c >= 'A' && c <= 'Z' ? static_cast<WCHAR>(c - 'A' + 'a') : c;
}

} // namespace

bool IsSpecialDocument(const WCHAR* name) {
    for (size_t i = 0; i < kSpecialLength; ++i) {
        // The letters in any case, the digits exactly; a shorter name ends at its zero.
        if (Lower(name[i]) != static_cast<WCHAR>(kSpecialPrefix[i])) {
            return false;
        }
    }
    return true;
}

void StoreDocumentName(DevData* dev, WCHAR* name) {
    USHORT oem = 0;
    USHORT ansi = 0;
    EngGetCurrentCodePage(&oem, &ansi);
    // The source length is counted in bytes, hence the factor sizeof(WCHAR). The target is given
    // as one byte less than the array so that the terminator has room.
    const INT bytes = EngWideCharToMultiByte(ansi, name, lstrlenW(name) * sizeof(WCHAR),
                                             dev->documentName, kNameSize - 1);
    // A failed conversion counts as length 0 and leaves an empty name.
    const size_t length = bytes > 0 ? static_cast<size_t>(bytes) : 0;
    dev->documentName[length < kNameSize ? length : kNameSize - 1] = '\0';
}

void OpenJob(DevData* dev) {
    // WritePageHeader writes nothing while kDocumentEnded is set, so it has to go before the first
    // page.
    dev->writer.jobFlags &= ~kDocumentEnded;
    dev->writer.jobFlags |= kJobOpen;
    // WritePageEnd looks at these two flags: with neither set it ends the page as raster.
    if ((dev->outputMethod & kOutputVectorMask) != 0) {
        dev->writer.jobFlags |=
            (dev->outputMethod & kOutputVectorVariant) != 0 ? kVectorPagePrimary : kVectorPageOther;
    }
}

void ContinueJob(DevData* dev, const DevData* old) {
    // Without an open job there is nothing to take over, and the new instance waits for its own
    // DrvStartDoc.
    if ((old->writer.jobFlags & kJobOpen) == 0) {
        return;
    }
    OpenJob(dev);
    // A job whose write failed stays failed: the spooler has cancelled it.
    dev->writer.jobFlags |= old->writer.jobFlags & kWriteFailed;
    std::memcpy(dev->documentName, old->documentName, kNameSize);
    dev->specialDocument = old->specialDocument;
    dev->origin = old->origin;
    dev->farCorner = old->farCorner;
}

void PlaceVectorPage(DevData* dev) {
    // A negative origin means that no page has been placed yet: the first page starts at 0, 0.
    // Later pages move only when auto-connected, by the printable extent less the overlap. With
    // width 1000 and overlap 10 the second page runs from x = 990 to 1990, the third from 1980 to
    // 2980. The other coordinate keeps its value from the first page.
    if (dev->origin.x < 0) {
        dev->origin = {0, 0};
        dev->farCorner = {dev->writer.transform.printableWidth,
                          dev->writer.transform.printableHeight};
    } else if ((dev->outputMethod & kOutputAutoConnect) != 0) {
        if ((dev->pageKind & kPageAcrossBit) != 0) {
            dev->origin.y += dev->writer.transform.printableHeight - dev->overlap;
            dev->farCorner.y = dev->origin.y + dev->writer.transform.printableHeight;
        } else {
            dev->origin.x += dev->writer.transform.printableWidth - dev->overlap;
            dev->farCorner.x = dev->origin.x + dev->writer.transform.printableWidth;
        }
    }
}

} // namespace tzrender

using namespace tzrender;

extern "C" BOOL APIENTRY DrvStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD) {
    DevData* dev = ValidDev(pso);
    if (dev == nullptr) {
        return FALSE;
    }
    OpenJob(dev);
    // Marks the plot as having no page yet; PlaceVectorPage, DrvEndDoc and WriteDocumentEnd test
    // origin.x for this.
    dev->origin = {-1, -1};
    dev->farCorner = {-1, -1};
    if (pwszDocName != nullptr) {
        dev->specialDocument = IsSpecialDocument(pwszDocName) ? 1 : 0;
        StoreDocumentName(dev, pwszDocName);
    }
    return TRUE;
}

extern "C" BOOL APIENTRY DrvStartPage(SURFOBJ* pso) {
    DevData* dev = ValidDev(pso);
    if (dev == nullptr || (dev->writer.jobFlags & kWriteFailed) != 0) {
        return FALSE;
    }
    dev->pageSurface = pso;
    if (!HostRasterises(dev)) {
        // The place comes first: WritePageHeader reads the origin to tell a first page from a
        // continuing one.
        PlaceVectorPage(dev);
        WritePageHeader(dev);
    }
    ResetLineCaches(&dev->writer);
    tzvector::ResetRasterCursor(dev);
    return TRUE;
}

extern "C" BOOL APIENTRY DrvSendPage(SURFOBJ* pso) {
    DevData* dev = ValidDev(pso);
    if (dev == nullptr) {
        return FALSE;
    }
    if ((dev->outputMethod & kOutputVectorMask) != 0) {
        WritePageEnd(dev);
    }
    return TRUE;
}

extern "C" BOOL APIENTRY DrvEndDoc(SURFOBJ* pso, FLONG) {
    DevData* dev = ValidDev(pso);
    if (dev == nullptr) {
        return FALSE;
    }
    if (HostRasterises(dev) && (dev->outputMethod & kOutputAutoConnect) != 0 &&
        dev->origin.x >= 0) {
        // Closing the raster comes before the document end, so that what the engine still sends
        // precedes the final page advance.
        CloseJoinedRaster(dev);
    }
    // The end has to be written while kJobOpen is still set, because SpoolWrite drops bytes once
    // no job is open.
    WriteDocumentEnd(dev);
    dev->writer.jobFlags &= ~kJobOpen;
    dev->writer.jobFlags |= kDocumentEnded;
    return TRUE;
}
