// The common file dialogs without a display: the test answers for the user
// (tzplatform/dialog_control.h); the dialog checks the answer as a shown one would and fills
// the caller's record.
#include "scripts.h"

#include <commdlg.h>

#include <cstddef>

namespace tzuser {
namespace {

// Per process, as the one thread that shows dialogs sees it.
DWORD last_error = 0;

BOOL Fail(DWORD error) {
    last_error = error;
    return FALSE;
}

Text TextOf(LPCWSTR text) {
    return text != nullptr ? Text(text) : Text();
}

// Pairs of display text and pattern, each NUL-ended, the list ended by an empty text.
std::vector<FileFilter> FiltersOf(LPCWSTR list) {
    std::vector<FileFilter> filters;
    while (list != nullptr && *list != 0) {
        FileFilter filter{list, {}};
        list += filter.text.size() + 1;
        filter.pattern = list;
        list += filter.pattern.size() + (*list != 0 ? 1 : 0);
        filters.push_back(std::move(filter));
    }
    return filters;
}

FileDialogRecord RecordOf(const OPENFILENAMEW& dialog, bool save) {
    FileDialogRecord record;
    record.save = save;
    record.owner = dialog.hwndOwner;
    record.title = TextOf(dialog.lpstrTitle);
    record.filters = FiltersOf(dialog.lpstrFilter);
    record.filterIndex = dialog.nFilterIndex;
    record.defaultExtension = TextOf(dialog.lpstrDefExt);
    record.flags = dialog.Flags;
    record.capacity = dialog.nMaxFile;
    if (dialog.lpstrFile != nullptr) {
        Text buffer(dialog.lpstrFile, dialog.nMaxFile);
        record.initialName = buffer.substr(0, buffer.find(u'\0'));
    }
    return record;
}

size_t NameStart(const Text& path) {
    size_t separator = path.find_last_of(u"\\/");
    return separator == Text::npos ? 0 : separator + 1;
}

// Where the extension starts after its dot; npos for a name without one.
size_t ExtensionStart(const Text& path) {
    size_t dot = path.find_last_of(u'.');
    return dot == Text::npos || dot < NameStart(path) ? Text::npos : dot + 1;
}

bool Exists(const Text& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

// The user's names until one the dialog accepts; nothing when the user cancels.
std::optional<Text> AcceptedName(const OPENFILENAMEW& dialog, const FileDialogRecord& record) {
    while (std::optional<Text> name = AnswerFileDialog(record)) {
        if (name->empty()) {
            continue;
        }
        if (ExtensionStart(*name) == Text::npos && !record.defaultExtension.empty()) {
            *name += u'.';
            *name += record.defaultExtension;
        }
        if ((dialog.Flags & OFN_FILEMUSTEXIST) == 0 || Exists(*name)) {
            return name;
        }
    }
    return std::nullopt;
}

void CopyTitle(OPENFILENAMEW& dialog, const Text& path) {
    if (dialog.lpstrFileTitle == nullptr || dialog.nMaxFileTitle == 0) {
        return;
    }
    Text title = path.substr(NameStart(path)).substr(0, dialog.nMaxFileTitle - 1);
    title.copy(dialog.lpstrFileTitle, title.size());
    dialog.lpstrFileTitle[title.size()] = 0;
}

BOOL Ask(LPOPENFILENAMEW dialog, bool save) {
    last_error = 0;
    if (dialog == nullptr || (dialog->lStructSize != sizeof(OPENFILENAMEW) &&
                              dialog->lStructSize != offsetof(OPENFILENAMEW, pvReserved))) {
        return Fail(CDERR_STRUCTSIZE);
    }
    if (dialog->lpstrFile == nullptr || dialog->nMaxFile == 0) {
        return Fail(CDERR_INITIALIZATION);
    }
    std::optional<Text> path = AcceptedName(*dialog, RecordOf(*dialog, save));
    if (!path) {
        return FALSE;
    }
    if (path->size() >= dialog->nMaxFile) {
        // The first two bytes of the buffer tell the size it needs, in characters.
        if (dialog->nMaxFile >= 1) {
            dialog->lpstrFile[0] = static_cast<WCHAR>(path->size() + 1);
        }
        return Fail(FNERR_BUFFERTOOSMALL);
    }
    path->copy(dialog->lpstrFile, path->size());
    dialog->lpstrFile[path->size()] = 0;
    size_t extension = ExtensionStart(*path);
    dialog->nFileOffset = static_cast<WORD>(NameStart(*path));
    dialog->nFileExtension = static_cast<WORD>(extension == Text::npos ? path->size() : extension);
    CopyTitle(*dialog, *path);
    return TRUE;
}

} // namespace
} // namespace tzuser

extern "C" BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW dialog) {
    return tzuser::Ask(dialog, false);
}

extern "C" BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW dialog) {
    return tzuser::Ask(dialog, true);
}

extern "C" DWORD WINAPI CommDlgExtendedError(void) {
    return tzuser::last_error;
}
