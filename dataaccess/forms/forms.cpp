// The forms list and the look-ups of a DEVMODE's paper in it.
#include "tzdataaccess/forms.h"

#include "tzdataaccess/client.h"

#include <algorithm>
#include <climits>

namespace tzaccess {
namespace {

bool IsUserForm(const FormRec& form) {
    return (form.kind & kUserSizeKind) != 0;
}

// The first form that `match` accepts, copied into *form.
template <typename Match>
INT FindForm(const FormsList* list, FormRec* form, Match match) {
    // An empty list is not an error here: begin equals end and the search ends as not found. On
    // failure *form keeps its old content, so callers that need it cleared go through NotFound.
    if (list == nullptr || list->forms == nullptr || form == nullptr) {
        return 0;
    }
    const FormRec* begin = list->forms;
    const FormRec* end = begin + list->count;
    const FormRec* found = std::find_if(begin, end, match);
    if (found == end) {
        return 0;
    }
    *form = *found;
    return 1;
}

// An exact comparison that minds case. It stops at the first difference or at a shared terminator,
// so a shorter `b` is not read past its end. A name that fills the array without a terminator does
// not match.
bool SameName(const WCHAR (&a)[kFormNameLength], LPCWSTR b) {
    for (int i = 0; i < kFormNameLength; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
        if (a[i] == 0) {
            return true;
        }
    }
    return false;
}

// True only when all the bits asked for are set, so width without length does not count as a size.
// The pointer must not be null.
bool Declares(const DEVMODEW* devmode, DWORD fields) {
    return (devmode->dmFields & fields) == fields;
}

// The DEVMODE's paper as (shorter side, longer side).
void PaperSides(const DEVMODEW* devmode, LONG* width, LONG* length) {
    *width = std::min<LONG>(devmode->dmPaperWidth, devmode->dmPaperLength);
    *length = std::max<LONG>(devmode->dmPaperWidth, devmode->dmPaperLength);
}

// Clears the result so that a caller who ignores the return value does not work with an older
// form.
INT NotFound(FormRec* form) {
    if (form != nullptr) {
        *form = FormRec{};
    }
    return 0;
}

// Saturates where a plain cast would wrap: 40000 becomes 32767, not -25536.
short ToShort(LONG value) {
    return static_cast<short>(std::clamp<LONG>(value, SHRT_MIN, SHRT_MAX));
}

} // namespace

// The new array is complete before the old one is released, so a failure leaves the list as it
// was. The list must be initialised on entry, since FreeForms reads its pointer. The list then
// owns the array until FreeForms.
INT BuildForms(FormsList* list, DWORD kind_mask, const UserSize* user_sizes, INT user_count) {
    if (list == nullptr) {
        return 0;
    }
    const INT papers = PaperQuery();
    if (papers <= 0) {
        return 0;
    }
    // Sized for every paper, though the mask may keep fewer; `count` tells how many entries are
    // filled. Without the movable flag the memory is fixed and the handle is the pointer itself.
    auto* forms = static_cast<FormRec*>(GlobalAlloc(GMEM_ZEROINIT, papers * sizeof(FormRec)));
    if (forms == nullptr) {
        return 0;
    }
    DWORD count = 0;
    INT next_user_size = 0;
    for (INT row = 1; row <= papers; ++row) {
        FormRec form{};
        if (!PaperEnum(row, &form) || (form.kind & kind_mask) == 0) {
            continue;
        }
        // A size is used up only by a user form that passed the mask, so the sizes go in order to
        // the user forms kept; surplus forms keep the data module's size.
        if (IsUserForm(form) && user_sizes != nullptr && next_user_size < user_count) {
            form.width = static_cast<LONG>(user_sizes[next_user_size].width);
            form.length = static_cast<LONG>(user_sizes[next_user_size].length);
            ++next_user_size;
        }
        forms[count++] = form;
    }
    // A list without forms counts as failure, and the array must be freed here because no list
    // owns it yet.
    if (count == 0) {
        GlobalFree(forms);
        return 0;
    }
    FreeForms(list);
    list->forms = forms;
    list->count = count;
    list->valid = 1;
    return 1;
}

// Resetting the structure makes a second call harmless.
void FreeForms(FormsList* list) {
    if (list == nullptr) {
        return;
    }
    if (list->forms != nullptr) {
        GlobalFree(list->forms);
    }
    *list = FormsList{};
}

// `n` counts from 1, and 0 also means the first form. With three forms, 3 reads entry 2 and 4 is
// refused.
INT FormByIndex(const FormsList* list, DWORD n, FormRec* form) {
    if (list == nullptr || list->forms == nullptr || form == nullptr || list->count == 0 ||
        n > list->count) {
        return 0;
    }
    *form = list->forms[n == 0 ? 0 : n - 1];
    return 1;
}

INT FormByCode(const FormsList* list, WORD paper_code, FormRec* form) {
    return FindForm(list, form, [&](const FormRec& f) { return f.paperCode == paper_code; });
}

// The sides are not swapped: 2100 by 2970 does not find a form held as 2970 by 2100.
INT FormBySize(const FormsList* list, LONG width, LONG length, FormRec* form) {
    return FindForm(list, form,
                    [&](const FormRec& f) { return f.width == width && f.length == length; });
}

INT FormByName(const FormsList* list, LPCWSTR name, FormRec* form) {
    if (name == nullptr) {
        return 0;
    }
    return FindForm(list, form, [&](const FormRec& f) { return SameName(f.name, name); });
}

INT LastUserForm(const FormsList* list, FormRec* form) {
    if (list == nullptr || list->forms == nullptr || form == nullptr) {
        return 0;
    }
    for (DWORD i = list->count; i > 0; --i) {
        if (IsUserForm(list->forms[i - 1])) {
            *form = list->forms[i - 1];
            return 1;
        }
    }
    return 0;
}

// Pairs sizes with user forms in list order, as BuildForms does. `user_sizes` must hold `n`
// entries; user forms beyond that keep their size.
void UpdateUserForms(FormsList* list, const UserSize* user_sizes, INT n) {
    if (list == nullptr || list->forms == nullptr || user_sizes == nullptr) {
        return;
    }
    INT next = 0;
    for (DWORD i = 0; i < list->count && next < n; ++i) {
        FormRec& form = list->forms[i];
        if (IsUserForm(form)) {
            form.width = static_cast<LONG>(user_sizes[next].width);
            form.length = static_cast<LONG>(user_sizes[next].length);
            ++next;
        }
    }
}

// Tries the code, then the size, then the name, passing to the next when one is undeclared or
// finds nothing. The order matters when the fields disagree: a known code wins over a different
// size.
INT FormFromDevmode(const DEVMODEW* devmode, const FormsList* list, FormRec* form) {
    if (devmode == nullptr) {
        return NotFound(form);
    }
    // The field is a signed short, so a code above 32767 sits there as a negative number; the cast
    // restores it for the comparison.
    if (Declares(devmode, DM_PAPERSIZE) &&
        FormByCode(list, static_cast<WORD>(devmode->dmPaperSize), form)) {
        return 1;
    }
    if (Declares(devmode, DM_PAPERWIDTH | DM_PAPERLENGTH)) {
        LONG width = 0;
        LONG length = 0;
        PaperSides(devmode, &width, &length);
        if (FormBySize(list, width, length, form)) {
            return 1;
        }
    }
    if (Declares(devmode, DM_FORMNAME)) {
        // One longer than the field, because dmFormName may use all its characters and leave no
        // room for a terminator.
        WCHAR name[CCHFORMNAME + 1] = {};
        std::copy(devmode->dmFormName, devmode->dmFormName + CCHFORMNAME, name);
        if (FormByName(list, name, form)) {
            return 1;
        }
    }
    return NotFound(form);
}

// Gives an application's own size a form by borrowing the last user form for its code, name and
// margins. The new size goes into the caller's copy, and the list stays unchanged.
INT FormFromApplicationSize(const PrinterInfoRec* info, const DEVMODEW* devmode,
                            const FormsList* list, FormRec* form) {
    if (info == nullptr || devmode == nullptr ||
        !Declares(devmode, DM_PAPERWIDTH | DM_PAPERLENGTH)) {
        return NotFound(form);
    }
    LONG width = 0;
    LONG length = 0;
    PaperSides(devmode, &width, &length);
    // The limits are inclusive, and the shorter side is the one held against the width limits.
    const bool fits = width >= info->minPaperWidth && width <= info->maxPaperWidth &&
                      length >= info->minPaperLength && length <= info->maxPaperLength;
    if (!fits || !LastUserForm(list, form)) {
        return NotFound(form);
    }
    form->width = width;
    form->length = length;
    return 1;
}

void WriteForm(DEVMODEW* devmode, const FormRec* form) {
    if (devmode == nullptr || form == nullptr) {
        return;
    }
    devmode->dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME;
    // Clearing the whole field removes the rest of a longer old name and supplies the terminator,
    // as the loop stops one character early.
    std::fill(devmode->dmFormName, devmode->dmFormName + CCHFORMNAME, WCHAR(0));
    for (int i = 0; i < CCHFORMNAME - 1 && form->name[i] != 0; ++i) {
        devmode->dmFormName[i] = form->name[i];
    }
    // The public fields are 16-bit; longer papers keep their true size in the user sizes.
    devmode->dmPaperWidth = ToShort(form->width);
    devmode->dmPaperLength = ToShort(form->length);
    devmode->dmPaperSize = static_cast<short>(form->paperCode);
}

} // namespace tzaccess
