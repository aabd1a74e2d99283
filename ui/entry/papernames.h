// The names the driver gives its papers in DC_PAPERNAMES.
#pragma once

#include <windows.h>

#include "tzdataaccess/formrec.h"

namespace tzui {

// Characters of one name's slot, terminator included.
constexpr int kPaperNameLength = 64;

// A user-defined size that shows its size: "User Size 1(500.0x500.0mm)". The paper the
// application sizes ("By Application") keeps its plain name.
bool ShowsSize(const tzaccess::FormRec& form, int user_forms_before);

// The form's name in the slot, with its size in millimetres when `with_size` is set; cut to
// the slot and terminated, the rest of the slot zero.
void PaperName(const tzaccess::FormRec& form, bool with_size, WCHAR* slot);

} // namespace tzui
