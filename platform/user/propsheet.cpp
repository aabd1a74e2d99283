// Property sheet pages and the sheet that shows them: pages are made when first shown, learn
// of their activation, of OK and Cancel through WM_NOTIFY, and are destroyed with the sheet.
#include "sheet.h"

#include "scripts.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>

namespace tzuser {
namespace {

constexpr DWORD kPagesAsRecords = 0x0008; // PSH_PROPSHEETPAGE: ppsp holds the records
// The least dwSize accepted: the record up to and including pcRefParent. Fields after it may be
// absent from a caller's record.
constexpr size_t kSmallestPage = offsetof(PROPSHEETPAGEW, pcRefParent) + sizeof(UINT*);

// Handles created and not yet destroyed. DestroyPropertySheetPage looks here before it touches a
// handle, so a stale one is refused without being read.
std::set<const _PSP*>& LivePages() {
    static auto* pages = new std::set<const _PSP*>;
    return *pages;
}

Sheet* SheetOf(HWND handle) {
    Window* window = Find(handle);
    return window != nullptr && window->kind == Kind::kSheet ? window->sheet.get() : nullptr;
}

// The page's answer to the notification, from DWLP_MSGRESULT.
LRESULT Notify(HWND sheet, HWND page, UINT code, LPARAM param) {
    PSHNOTIFY notify{{sheet, 0, code}, param};
    return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

// A page without a callback counts as agreeing. Only MakePage acts on the answer; for PSPCB_ADDREF
// and PSPCB_RELEASE it is ignored.
bool CallPage(HPROPSHEETPAGE page, UINT message) {
    PROPSHEETPAGEW* record = page->page();
    if ((record->dwFlags & PSP_USECALLBACK) == 0 || record->pfnCallback == nullptr) {
        return true;
    }
    return record->pfnCallback(nullptr, message, record) != 0;
}

// The callback is asked first, so a page that refuses gets no window. The page's record goes along
// as the creation parameter and has to outlive the window.
HWND MakePage(HWND sheet, HPROPSHEETPAGE page) {
    if (!CallPage(page, PSPCB_CREATE)) {
        return nullptr;
    }
    PROPSHEETPAGEW* record = page->page();
    Window* window =
        CreateFromTemplate(record->hInstance, page->templateBytes, page->templateSize, Find(sheet),
                           record->pfnDlgProc, reinterpret_cast<LPARAM>(record), false);
    return HandleOf(window);
}

// Every made page from the first.
template <typename Action>
bool EachPage(Sheet& sheet, Action action) {
    for (size_t n = 0; n < sheet.windows.size(); ++n) {
        // Skips pages never shown, whose slot is null, and pages whose window is gone: with slots
        // A, null, C the action runs for 0 and 2. The first false stops the walk; with no page
        // made the result is true.
        if (sheet.windows[n] != nullptr && IsWindow(sheet.windows[n]) && !action(n)) {
            return false;
        }
    }
    return true;
}

// Only marks the sheet as finished; the window lives on until PropertySheetW destroys it.
void Close(Sheet& sheet, INT_PTR result) {
    sheet.closed = true;
    sheet.result = result;
}

std::vector<HPROPSHEETPAGE> PagesOf(const PROPSHEETHEADERW& header) {
    std::vector<HPROPSHEETPAGE> pages;
    bool made = (header.dwFlags & kPagesAsRecords) != 0;
    const auto* record = reinterpret_cast<const BYTE*>(header.ppsp);
    for (UINT n = 0; n < header.nPages; ++n) {
        HPROPSHEETPAGE page = nullptr;
        if (made) {
            page = CreatePropertySheetPageW(reinterpret_cast<LPCPROPSHEETPAGEW>(record));
            // Steps by the record's own dwSize, since records may be longer than the structure
            // known here. The step is taken even when the page could not be made, so one bad
            // record does not hide the next.
            record += reinterpret_cast<LPCPROPSHEETPAGEW>(record)->dwSize;
        } else {
            page = header.phpage[n];
        }
        if (page != nullptr) {
            pages.push_back(page);
        }
    }
    return pages;
}

} // namespace

// One slot for each page in sheet order, null until that page is first shown; empty when the
// handle is no sheet.
std::vector<HWND> SheetPages(HWND handle) {
    Sheet* sheet = SheetOf(handle);
    return sheet != nullptr ? sheet->windows : std::vector<HWND>();
}

HWND ShowPage(HWND handle, int index) {
    Sheet* sheet = SheetOf(handle);
    if (sheet == nullptr || index < 0 || index >= static_cast<int>(sheet->pages.size())) {
        return nullptr;
    }
    auto at = static_cast<size_t>(index);
    // The page being left is asked before anything changes: a nonzero answer to PSN_KILLACTIVE
    // keeps it current and visible, and the caller gets null.
    if (sheet->current >= 0) {
        HWND current = sheet->windows[static_cast<size_t>(sheet->current)];
        if (Notify(handle, current, PSN_KILLACTIVE, 0) != FALSE) {
            return nullptr;
        }
        ShowWindow(current, SW_HIDE);
    }
    // A page is made once and kept, so its controls hold their state when the user comes back to
    // it.
    if (sheet->windows[at] == nullptr) {
        sheet->windows[at] = MakePage(handle, sheet->pages[at]);
        if (sheet->windows[at] == nullptr) {
            return nullptr;
        }
    }
    // Set before PSN_SETACTIVE goes out, so a page that asks for PSM_GETCURRENTPAGEHWND while
    // handling it finds itself.
    sheet->current = index;
    ShowWindow(sheet->windows[at], SW_SHOW);
    Notify(handle, sheet->windows[at], PSN_SETACTIVE, 0);
    return sheet->windows[at];
}

// The current page must first agree to lose activation, then the made pages apply in order until
// one does not answer PSNRET_NOERROR. If page 1 of three answers PSNRET_INVALID, page 0 has
// already applied, page 1 is brought up, page 2 is not asked and the sheet stays open.
bool PressOk(HWND handle) {
    Sheet* sheet = SheetOf(handle);
    if (sheet == nullptr || sheet->closed) {
        return false;
    }
    HWND current =
        sheet->current >= 0 ? sheet->windows[static_cast<size_t>(sheet->current)] : nullptr;
    if (current != nullptr && Notify(handle, current, PSN_KILLACTIVE, 0) != FALSE) {
        return false;
    }
    bool applied = EachPage(*sheet, [&](size_t n) {
        LRESULT answer = Notify(handle, sheet->windows[n], PSN_APPLY, TRUE);
        if (answer == PSNRET_INVALID) {
            ShowPage(handle, static_cast<int>(n));
        }
        return answer == PSNRET_NOERROR;
    });
    if (applied) {
        Close(*sheet, 1);
    }
    return applied;
}

// Only the current page can veto, through PSN_QUERYCANCEL. After that PSN_RESET is mere notice to
// the made pages, whose answers are ignored, and the sheet closes with result 0.
bool PressCancel(HWND handle) {
    Sheet* sheet = SheetOf(handle);
    if (sheet == nullptr || sheet->closed) {
        return false;
    }
    HWND current =
        sheet->current >= 0 ? sheet->windows[static_cast<size_t>(sheet->current)] : nullptr;
    if (current != nullptr && Notify(handle, current, PSN_QUERYCANCEL, 0) != FALSE) {
        return false;
    }
    EachPage(*sheet, [&](size_t n) {
        Notify(handle, sheet->windows[n], PSN_RESET, FALSE);
        return true;
    });
    Close(*sheet, 0);
    return true;
}

bool SheetChanged(HWND handle) {
    Sheet* sheet = SheetOf(handle);
    return sheet != nullptr && sheet->changed;
}

LRESULT SheetMessage(Window& window, UINT message, WPARAM wparam, LPARAM lparam) {
    Sheet& sheet = *window.sheet;
    HWND handle = HandleOf(&window);
    switch (message) {
    case PSM_CHANGED:
        sheet.changed = true;
        return 0;
    case PSM_SETCURSEL:
        return ShowPage(handle, static_cast<int>(wparam)) != nullptr;
    case PSM_PRESSBUTTON:
        return wparam == PSBTN_OK ? PressOk(handle) : PressCancel(handle);
    case PSM_GETCURRENTPAGEHWND:
        return sheet.current >= 0
                   ? reinterpret_cast<LRESULT>(sheet.windows[static_cast<size_t>(sheet.current)])
                   : 0;
    default:
        return ControlMessage(window, message, wparam, lparam);
    }
}

} // namespace tzuser

using tzuser::Find;
using tzuser::Kind;
using tzuser::Window;

extern "C" HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW page) {
    if (page == nullptr || page->dwSize < tzuser::kSmallestPage) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Copies dwSize bytes, so the caller may drop its record afterwards. Strings and an in-memory
    // template are still referred to by pointer and must outlive the page.
    auto made = std::make_unique<_PSP>();
    const auto* bytes = reinterpret_cast<const BYTE*>(page);
    made->record.assign(bytes, bytes + page->dwSize);
    if ((page->dwFlags & PSP_DLGINDIRECT) != 0) {
        // A template in memory comes without a length, so this is a ceiling for the reader, not a
        // measured size.
        constexpr size_t kUnbounded = 0x10000;
        made->templateBytes = reinterpret_cast<const BYTE*>(page->pResource);
        made->templateSize = page->pResource != nullptr ? kUnbounded : 0;
    } else {
        tzuser::FindTemplate(page->hInstance, page->pszTemplate, made->templateBytes,
                             made->templateSize);
    }
    if (made->templateBytes == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HPROPSHEETPAGE handle = made.release();
    tzuser::LivePages().insert(handle);
    tzuser::CallPage(handle, PSPCB_ADDREF);
    return handle;
}

extern "C" BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE page) {
    // Erasing comes before the callback, so a nested call for the same handle fails instead of
    // deleting it twice. The callback runs before the delete because it receives the page's
    // record.
    if (tzuser::LivePages().erase(page) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    tzuser::CallPage(page, PSPCB_RELEASE);
    delete page;
    return TRUE;
}

// The sheet destroys its pages when it closes; -1 when its first page cannot be shown.
extern "C" INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW header) {
    // phpage and ppsp share a union, so this null check covers both forms of the page list.
    if (header == nullptr || header->nPages == 0 || header->phpage == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    std::vector<HPROPSHEETPAGE> pages = tzuser::PagesOf(*header);
    Window* window = tzuser::NewWindow(Kind::kSheet, Find(header->hwndParent), false);
    window->sheet = std::make_unique<tzuser::Sheet>();
    window->text = header->pszCaption != nullptr ? header->pszCaption : u"";
    window->visible = true;
    tzuser::Sheet& sheet = *window->sheet;
    sheet.pages = pages;
    sheet.windows.assign(pages.size(), nullptr);
    HWND handle = tzuser::HandleOf(window);
    // A start page out of range falls back to the first: 5 with three pages gives 0.
    UINT start = header->nStartPage < pages.size() ? header->nStartPage : 0;
    bool shown = !pages.empty() && tzuser::ShowPage(handle, static_cast<int>(start)) != nullptr;
    if (shown) {
        tzuser::RunSheetScript(handle);
        // A script that leaves the sheet open counts as Cancel. If the current page vetoes that,
        // the sheet is closed anyway with 0, so the call still returns.
        if (!sheet.closed && !tzuser::PressCancel(handle)) {
            tzuser::Close(sheet, 0);
        }
    }
    // Read before Destroy, since the sheet belongs to the window. The pages go last because their
    // windows were given pointers to the page records; the local list still names them once the
    // sheet is gone.
    INT_PTR result = shown ? sheet.result : -1;
    tzuser::Destroy(window);
    for (HPROPSHEETPAGE page : pages) {
        DestroyPropertySheetPage(page);
    }
    return result;
}
