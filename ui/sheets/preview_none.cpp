// Without a display nothing is drawn natively; the page's logic keeps the preview key and asks
// for redraws as on Windows.
#include "sheets/preview.h"

namespace tzui {

BOOL DrawBasicItem(const DocumentContext&, const DRAWITEMSTRUCT&) {
    return FALSE;
}

BOOL DrawPreviewItem(const DocumentContext&, const DRAWITEMSTRUCT&, int) {
    return FALSE;
}

BOOL DrawVersionPicture(const DRAWITEMSTRUCT&) {
    return FALSE;
}

} // namespace tzui
