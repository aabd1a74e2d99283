// The colour dialogs of the Advanced dialog's "Color Correction": "Ink Density" (dialog 104)
// when the plotter corrects the colours, else "Color Adjustment (Color)" (105) in colour and
// grayscale, "Color Adjustment (Monochrome)" (106) in monochrome. Each edits a copy of the
// setting editor's record.
#pragma once

#include <windows.h>

#include "tzregsetting.h"

namespace tzui {

// Runs the dialog the record calls for modally over the owner; OK copies the edited record
// into `setting`, Cancel leaves it as it was. IDOK or IDCANCEL.
INT_PTR ShowColourCorrection(HWND owner, RegSetting& setting, LPCWSTR helpFile);

} // namespace tzui
