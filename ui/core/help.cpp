/*
 * Binds HTML Help's entry point on demand and passes topic requests to it. ShowHelp calls Bind,
 * which loads the library, looks the entry up by ordinal and records either the entry or the
 * failure in g_help. Later requests use that record and do not search again.
 */
#include "core/help.h"

#include <htmlhelp.h>

#include "tzwide.h"

namespace tzui {
namespace {

// Where the system registers the HTML Help control, and its file name as a fallback.
constexpr WCHAR kServerKey[] = TZW("CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32");
constexpr WCHAR kLibraryName[] = TZW("hhctrl.ocx");
// HtmlHelpW's export ordinal.
constexpr WORD kHtmlHelpW = 15;
constexpr DWORD kPathCapacity = 260;

using HtmlHelpProc = HWND(WINAPI*)(HWND owner, LPCWSTR file, UINT command, DWORD_PTR data);

// A zeroed record means that nothing has been tried yet. After the first try either library and
// entry are both set, or failed is true.
struct HelpBinding {
    HMODULE library;
    HtmlHelpProc entry;
    bool failed;
};

// Unguarded: two threads racing at the first request both load the same library.
HelpBinding g_help;

// The registered server's path, or an empty text.
void RegisteredServer(WCHAR (&path)[kPathCapacity]) {
    path[0] = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kServerKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return;
    }
    DWORD type = REG_NONE;
    // Holds back one character for the terminator written below: 518 of the 520 bytes may be
    // filled.
    DWORD size = sizeof path - sizeof path[0];
    if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(path), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        // A failed query can leave a size larger than the buffer, so it must not reach the index
        // below. Other value types, such as text with unexpanded variables, also count as no path.
        size = 0;
    }
    // Registry text may come without a terminator. A full 518 bytes puts this one at index 259,
    // the last element.
    path[size / sizeof path[0]] = 0;
    RegCloseKey(key);
}

HMODULE LoadHelpLibrary() {
    WCHAR path[kPathCapacity];
    RegisteredServer(path);
    HMODULE library = path[0] != 0 ? LoadLibraryW(path) : nullptr;
    // Also reached when a registered path exists but does not load.
    return library != nullptr ? library : LoadLibraryW(kLibraryName);
}

bool Bind() {
    if (g_help.entry != nullptr) {
        return true;
    }
    if (g_help.failed) {
        return false;
    }
    HMODULE library = LoadHelpLibrary();
    const auto entry = library == nullptr
                           ? nullptr
                           : reinterpret_cast<HtmlHelpProc>(reinterpret_cast<void (*)()>(
                                 GetProcAddress(library, MAKEINTRESOURCEA(kHtmlHelpW))));
    if (entry == nullptr) {
        if (library != nullptr) {
            FreeLibrary(library);
        }
        g_help.failed = true;
        return false;
    }
    // The library stays loaded because entry points into it.
    g_help.library = library;
    g_help.entry = entry;
    return true;
}

} // namespace

HWND ShowHelp(HWND owner, LPCWSTR help_file, DWORD context) {
    if (!Bind()) {
        return nullptr;
    }
    return g_help.entry(owner, help_file, HH_HELP_CONTEXT, context);
}

} // namespace tzui
