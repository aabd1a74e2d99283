// The owner-drawn parts of the Basic and Option pages: the preview's background and picture,
// and the entries of the Basic page's registered-setting list with their colour-mode icons;
// and the Version dialog's picture.
#pragma once

#include <windows.h>

#include "core/contexts.h"

namespace tzui {

// Draws the item; FALSE when it is none of the page's.
BOOL DrawBasicItem(const DocumentContext& context, const DRAWITEMSTRUCT& item);

// Draws the preview's background or picture of a page whose preview numbers are the Basic
// page's plus `offset`; FALSE for any other item.
BOOL DrawPreviewItem(const DocumentContext& context, const DRAWITEMSTRUCT& item, int offset);

// Draws the Version dialog's picture: the logo ORed, then the background ANDed over it,
// stretched over the control.
BOOL DrawVersionPicture(const DRAWITEMSTRUCT& item);

} // namespace tzui
