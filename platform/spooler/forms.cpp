// The printer's forms, level 1.
#include "pack.h"
#include "store.h"

using namespace tzspool;

extern "C" BOOL WINAPI EnumFormsW(HANDLE h, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                                  LPDWORD returned) {
    std::lock_guard<std::mutex> guard(Lock());
    Handle* handle = FindHandle(h);
    if (handle == nullptr) {
        return FALSE;
    }
    if (returned == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *returned = 0;
    if (level != 1) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    const std::vector<Form>& forms = handle->printer->forms;
    // Deliver calls this once per form to measure and again to fill, so it must pack the same
    // texts in the same order both times. The printer's lock-protected list cannot change in
    // between.
    const BOOL ok =
        Deliver<FORM_INFO_1W>(buffer, size, needed, forms.size(), [&](size_t i, Packer& pack) {
            FORM_INFO_1W form{};
            form.Flags = forms[i].flags;
            form.pName = pack.Copy(forms[i].name);
            form.Size = forms[i].size;
            form.ImageableArea = forms[i].imageable;
            return form;
        });
    // The count is given only with filled records; after a call that merely learns the needed size
    // it stays 0.
    if (ok) {
        *returned = static_cast<DWORD>(forms.size());
    }
    return ok;
}
