// The owner-drawn parts of the Basic page: the preview's background and picture, and the
// entries of the registered-setting list with their colour-mode icons.
#pragma once

#include <windows.h>

#include "core/contexts.h"

namespace tzui {

// Draws the item; FALSE when it is none of the page's.
BOOL DrawBasicItem(const DocumentContext& context, const DRAWITEMSTRUCT& item);

} // namespace tzui
