// The Version dialog (dialog 109): the product, its version, legal notice and maker from the
// data module, over the driver's picture. The printer's sheet shows it as its only page, the
// Option page's "Version" button as a dialog of its own.
#pragma once

#include <windows.h>

#include "core/contexts.h"

namespace tzui {

// The page's procedure; the page record's parameter is the VersionPageData.
INT_PTR CALLBACK VersionPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

// Runs the dialog modally over the owner, with its OK button; IDOK or IDCANCEL as closed.
INT_PTR ShowVersion(HWND owner, const VersionPageData& data);

} // namespace tzui
