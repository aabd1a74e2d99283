#include "sheets/setupfiles.h"

#include <commdlg.h>

#include "sheets/scratch.h"
#include "sheets/settings.h"
#include "tzdataaccess/forms.h"
#include "tzkpf/kpf.h"
#include "tzwide.h"

#include <setupfileids.rh>

#include <vector>

namespace tzui {
namespace {

constexpr DWORD kPathLength = 520;
// A file beyond every count's twenty records is no setup file; one byte more than the largest
// lets the reader say so.
constexpr DWORD kLargestFile = 4 + 176 + 112 * kTzMediaTypes * kTzMaxSettings;
constexpr DWORD kSaveFlags = OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
constexpr DWORD kLoadFlags =
    OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;

// The filter of the string table with each "|" as the NUL that ends a part.
Text Filter(UINT id) {
    Text filter = LoadText(id);
    for (WCHAR& c : filter) {
        c = c == u'|' ? 0 : c;
    }
    return filter;
}

// The name the user chose in the dialog; empty when cancelled.
Text AskForFile(HWND page, bool save) {
    Text title = LoadText(save ? IDS_SAVE_TITLE : IDS_LOAD_TITLE);
    Text filter = Filter(save ? IDS_SAVE_FILTER : IDS_LOAD_FILTER);
    Text extension = LoadText(IDS_KPF_EXTENSION);
    // The dialog adds the dot itself.
    size_t dot = extension.find_first_not_of(u'.');
    extension.erase(0, dot == Text::npos ? extension.size() : dot);
    WCHAR path[kPathLength] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = page;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = kPathLength;
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = save ? kSaveFlags : kLoadFlags;
    dialog.lpstrDefExt = save ? extension.c_str() : nullptr;
    BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    return chosen ? Text(path) : Text();
}

// Written to a file of its own: CREATE_NEW, so a file of that name that is not ours stays.
bool WriteNew(const Text& path, const std::vector<BYTE>& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    bool wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                           nullptr) != FALSE &&
                 written == bytes.size();
    if (!(CloseHandle(file) != FALSE && wrote)) {
        DeleteFileW(path.c_str());
        return false;
    }
    return true;
}

// Written beside its place and moved there whole: a failed save leaves no half file and keeps
// the one it was to replace.
bool SaveWhole(const Text& path, const std::vector<BYTE>& bytes) {
    Text unfinished = path + TZW(".tmp");
    if (!WriteNew(unfinished, bytes)) {
        return false;
    }
    if (MoveFileExW(unfinished.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return true;
    }
    DeleteFileW(unfinished.c_str());
    return false;
}

// The file's first bytes, up to one beyond the largest setup file; false when it cannot be
// opened or read.
bool ReadFirst(const Text& path, std::vector<BYTE>& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bytes.assign(kLargestFile + 1, 0);
    DWORD total = 0;
    DWORD read = 0;
    bool ok = true;
    while (total < bytes.size() &&
           (ok = ReadFile(file, bytes.data() + total, static_cast<DWORD>(bytes.size()) - total,
                          &read, nullptr) != FALSE) &&
           read > 0) {
        total += read;
    }
    CloseHandle(file);
    bytes.resize(total);
    return ok;
}

void Warn(HWND page, LPCWSTR text, UINT caption) {
    MessageBoxW(page, text, LoadText(caption).c_str(), MB_ICONWARNING);
}

} // namespace

void SaveSetupFile(HWND page, DocumentContext& context) {
    Scratch().Save(context.working);
    Text path = AskForFile(page, true);
    if (path.empty()) {
        return;
    }
    if (!SaveWhole(path, tzkpf::SaveSettings(context.working))) {
        Warn(page, LoadText(IDS_SAVE_FAILED).c_str(), IDS_SAVE_ERROR);
    }
}

bool LoadSetupFile(HWND page, DocumentContext& context) {
    Text path = AskForFile(page, false);
    if (path.empty()) {
        return false;
    }
    std::vector<BYTE> bytes;
    tzkpf::KpfStatus status = tzkpf::KpfStatus::kLoadFailed;
    if (ReadFirst(path, bytes)) {
        status = tzkpf::LoadSettings(bytes.data(), bytes.size(), &context.working, &context.info,
                                     &context.forms)
                     .status;
    }
    if (status != tzkpf::KpfStatus::kLoaded) {
        Warn(page, tzkpf::StatusText(status), IDS_LOAD_ERROR);
        return false;
    }
    DriverDevmode& devmode = context.working;
    Scratch().Save(devmode);
    tzaccess::UpdateUserForms(&context.forms,
                              reinterpret_cast<const tzaccess::UserSize*>(devmode.UserSizes),
                              kTzUserSizes);
    context.staleControls = TRUE;
    return true;
}

} // namespace tzui
