// The drawing resolution: the GDI resolution of a job.
#include "tzdataaccess/devmode.h"

#include "quality.h"
#include "tzdataaccess/client.h"

#include <algorithm>

namespace tzaccess {
namespace {

// In 16-bit compatible mode the page's longer side limits the resolution, so that page
// coordinates stay within 16 bits.
struct PageLimit {
    LONG longerSideAbove;
    SHORT resolution;
};
// Sorted from long to short, because the first row exceeded wins. Sides are in tenths of a
// millimetre: 15410 at 540 dpi is about 32761 dots, just below 32767, so a longer side drops to
// 360.
constexpr PageLimit kPageLimits[] = {
    {30820, 180}, {27740, 270}, {23110, 300}, {15410, 360}, {11550, 540}, {5770, 720},
};
constexpr SHORT kSmallPageLimit = 1440;

constexpr int kListLength = 20;

SHORT LimitForPage(LONG longer_side) {
    for (const PageLimit& limit : kPageLimits) {
        if (longer_side > limit.longerSideAbove) {
            return limit.resolution;
        }
    }
    return kSmallPageLimit;
}

// The size of the data module's paper with this code; user-defined papers take theirs from
// the DEVMODE's user sizes, in order.
bool PaperSize(const DriverDevmode& devmode, LONG paper_code, LONG& width, LONG& length) {
    // Rows count from 1. `user` is the number of user-defined papers passed so far, which is the
    // index of the next one's size; beyond the last user size the form keeps its own.
    const INT count = PaperQuery();
    int user = 0;
    for (INT row = 1; row <= count; ++row) {
        FormRec form{};
        if (!PaperEnum(row, &form)) {
            continue;
        }
        const bool user_size = (form.kind & kUserSizeKind) != 0;
        if (form.paperCode == paper_code) {
            width = form.width;
            length = form.length;
            if (user_size && user < kTzUserSizes) {
                width = static_cast<LONG>(devmode.UserSizes[user].width);
                length = static_cast<LONG>(devmode.UserSizes[user].length);
            }
            return true;
        }
        user += user_size;
    }
    return false;
}

SHORT DrawingResolution(const DriverDevmode& devmode) {
    SHORT limit = ResolutionClass(devmode.QltMode.resolutionIndex);
    LONG width = 0;
    LONG length = 0;
    // A paper code the data module does not know leaves the limit at the resolution class.
    if ((devmode.PrintMode & kTzMode16Bit) != 0 &&
        PaperSize(devmode, static_cast<WORD>(devmode.dm.dmPaperSize), width, length)) {
        limit = std::min(limit, LimitForPage(std::max(width, length)));
    }
    WORD offered[kListLength] = {};
    // The result is clamped because it bounds the loop over a fixed array.
    const INT count = std::clamp(GdiDpiEnum(offered, kListLength), 0, kListLength);
    if (count == 0) {
        return limit;
    }
    WORD list[kListLength];
    int used = 0;
    for (int i = 0; i < count; ++i) {
        if (offered[i] <= limit) {
            list[used++] = offered[i];
        }
    }
    // With every offer above the limit the first one is used all the same, so the list is never
    // empty when its last entry is read below.
    if (used == 0) {
        list[used++] = offered[0];
    }
    // Padding makes a step past the end select the last resolution kept. With 180, 360 and 720
    // offered and a limit of 360, step 1 and step 5 both give 360.
    std::fill(list + used, list + kListLength, list[used - 1]);
    const int step = std::clamp<int>(devmode.DataResolutionStep, 0, kListLength - 1);
    return static_cast<SHORT>(list[step]);
}

} // namespace

// Reads the quality mode, print mode, paper and step from the DEVMODE, so these must be set first.
// Returns the resolution written to both axes, or 0 for null.
INT SetDataResolution(DriverDevmode* devmode) {
    if (devmode == nullptr) {
        return 0;
    }
    const SHORT resolution = DrawingResolution(*devmode);
    devmode->dm.dmPrintQuality = resolution;
    devmode->dm.dmYResolution = resolution;
    return resolution;
}

} // namespace tzaccess
