// Page placement on the media.
#include "tzdataaccess/placement.h"

#include <algorithm>
#include <cstdint>

namespace tzaccess {
namespace {

constexpr INT kFullScale = 100;

bool IsTurned(WORD code) {
    return (code & kPlacementMask) == kPlacedTurned;
}

bool Within(LONG value, LONG low, LONG high) {
    return value >= low && value <= high;
}

// The form's four margins, in the order the page's axes use them (q1 to q4).
struct AxisMargins {
    // PlacePage uses q1 at the bottom, q2 at the top, q3 at the left and q4 at the right.
    LONG q1, q2, q3, q4;
};

// Turning moves the form's left and right margins to the vertical axis. A sheet swaps both pairs
// against a roll: upright, q1 is the top margin on a roll and the bottom margin on a sheet.
AxisMargins MarginsOnAxes(const FormRec& form, bool turned, bool sheet) {
    const LONG top = form.marginTop, bottom = form.marginBottom;
    const LONG left = form.marginLeft, right = form.marginRight;
    if (!turned) {
        return sheet ? AxisMargins{bottom, top, right, left}
                     : AxisMargins{top, bottom, left, right};
    }
    return sheet ? AxisMargins{right, left, top, bottom} : AxisMargins{left, right, bottom, top};
}

// Only the area inside the margins grows: 2100 with margins of 100 at 200 percent gives 2000 * 2 +
// 100 = 4100. The product is formed in 64 bits because long papers at a large scale could overflow
// a LONG.
LONG Scaled(LONG size, LONG margins, INT scale) {
    return static_cast<LONG>(int64_t{size - margins} * scale / kFullScale + margins);
}

DWORD OrientationCode(WORD code, DWORD page_kind) {
    switch (code & kShapeMask) {
    case 1:
        return page_kind == 1 ? 1 : 2;
    case 2:
        return page_kind == 1 ? 16 : 32;
    default:
        return 0;
    }
}

} // namespace

// Returns the form's existing placement when the media has `extra` set, when `rotate` is neither
// preference, or when nothing fits. The preference decides only where both ways fit.
WORD PlaceOnMedia(const MediaRec* media, const FormRec* form, INT rotate) {
    if (media->extra != 0) {
        return form->placement;
    }
    const LONG w = form->width;
    const LONG l = form->length;
    const bool upright = Within(l, media->minLength, media->maxLength) &&
                         Within(w, media->minWidth, media->maxWidth);
    const bool turned = Within(l, media->minWidth, media->maxWidth) &&
                        Within(w, media->minLength, media->maxLength);
    switch (rotate) {
    case kPreferUpright:
        if (upright) {
            return media->placementUpright;
        }
        if (turned) {
            return media->placementTurned;
        }
        break;
    case kPreferTurned:
        if (turned) {
            return media->placementTurned;
        }
        if (upright) {
            return media->placementUpright;
        }
        break;
    default:
        return form->placement;
    }
    // Reached when neither way fits. A page with both sides at least the larger minimum is placed
    // upright whatever the maxima: with minima of 500 and 900 both sides must reach 900.
    const LONG least = std::max(media->minWidth, media->minLength);
    return w >= least && l >= least ? media->placementUpright : form->placement;
}

// Updates the placement in *form and fills *result from it. The form, margin, media and result
// pointers must all be valid.
void PlacePage(FormRec* form, const MarginRec* margin, const MediaRec* media, INT rotate, INT scale,
               INT orientation, PlacementResult* result) {
    *result = PlacementResult{};
    form->placement = PlaceOnMedia(media, form, rotate);

    const LONG across = margin->bottom + margin->top;
    const LONG along = margin->left + margin->right;
    if (scale > 0 && scale != kFullScale) {
        // A copy is enlarged so that the extents below still use the real size. It carries the
        // first placement, which therefore stands if the enlarged page fits neither way.
        FormRec enlarged = *form;
        const bool turned = IsTurned(form->placement);
        enlarged.width = Scaled(form->width, turned ? along : across, scale);
        enlarged.length = Scaled(form->length, turned ? across : along, scale);
        form->placement = PlaceOnMedia(media, &enlarged, rotate);
    }

    // Taken afresh, because the enlarged page may have been placed the other way.
    const bool turned = IsTurned(form->placement);
    const bool landscape = orientation == 2;
    // Kind 2 means that exactly one of landscape and turned holds; a landscape page on a turned
    // form is kind 1 again.
    const DWORD page_kind = landscape != turned ? 2 : 1;
    const bool sheet = (media->code & kSheetMediaBit) != 0;
    const LONG x = turned ? form->length : form->width;
    const LONG y = turned ? form->width : form->length;

    const AxisMargins q = MarginsOnAxes(*form, turned, sheet);
    // On each side the larger of the form's and the printer's margin applies.
    const LONG left = std::max<LONG>(q.q3, margin->left);
    const LONG right = std::min<LONG>(x - q.q4, x - margin->right);
    const LONG top = std::max<LONG>(q.q2, margin->top);
    const LONG bottom = std::min<LONG>(y - q.q1, y - margin->bottom);
    // What the form's margin adds to the printer's, or 0: a bottom margin of 50 against 30 gives
    // 20.
    result->extraMargins[0] = (y - margin->bottom) - bottom;
    result->extraMargins[1] = left - margin->left;
    result->extraMargins[2] = (x - margin->right) - right;

    const LONG inner_x = x - margin->right - margin->left;
    const LONG inner_y = y - margin->bottom - margin->top;
    if (form->placement & kPlacementHasSize) {
        result->psLength = inner_x;
        result->psWidth = inner_y;
    }
    // The longer inner side picks the shape bits, equal sides counting as upright; the other
    // placement bits are kept. OrientationCode below reads these new bits.
    const WORD shape =
        (inner_x > inner_y ? media->placementTurned : media->placementUpright) & kShapeMask;
    form->placement = static_cast<WORD>((form->placement & ~kShapeMask) | shape);

    // Kind 2 reports the same rectangle with its axes exchanged. Sheets and rolls measure the
    // offsets from opposite edges.
    if (page_kind == 1) {
        result->extentX = x;
        result->extentY = y;
        result->printableX = right - left;
        result->printableY = bottom - top;
        result->offsetX = sheet ? x - right : left;
        result->offsetY = sheet ? top : y - bottom;
    } else {
        result->extentX = y;
        result->extentY = x;
        result->printableX = bottom - top;
        result->printableY = right - left;
        result->offsetX = sheet ? top : y - bottom;
        result->offsetY = sheet ? left : x - right;
    }
    result->orientation = OrientationCode(form->placement, page_kind);
    result->pageKind = page_kind;
    // The mark is added last, since OrientationCode compares the plain page kind with 1.
    if (sheet) {
        result->orientation += kSheetMark;
        result->pageKind += kSheetMark;
    }
}

} // namespace tzaccess
