// A property sheet's record: its pages and which of them are made and showing.
#pragma once

#include "window.h"

#include <commctrl.h>

#include <vector>

// A page made by CreatePropertySheetPageW: the caller's record copied whole (with what a
// caller appends to it) and the page's dialog template.
struct _PSP {
    std::vector<BYTE> record;
    const BYTE* templateBytes = nullptr;
    size_t templateSize = 0;
    PROPSHEETPAGEW* page() { return reinterpret_cast<PROPSHEETPAGEW*>(record.data()); }
};

namespace tzuser {

struct Sheet {
    std::vector<HPROPSHEETPAGE> pages;
    std::vector<HWND> windows; // null until the page is first shown
    int current = -1;
    bool closed = false;
    INT_PTR result = 0;
    bool changed = false;
};

} // namespace tzuser
