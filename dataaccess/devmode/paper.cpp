#include "paper.h"

#include "tzdataaccess/client.h"

#include <array>

namespace tzaccess {
namespace {

using UserSizeTable = std::array<UserSize, kTzUserSizes>;

constexpr int kApplicationEntry = kTzUserSizes - 1; // "By Application"
constexpr LONG kA4Width = 2100;
constexpr LONG kA4Length = 2970;

// The source that bits 8 and 9 of a form's placement ask for (no shipped paper has them).
constexpr int kPlacementSourceShift = 8;
constexpr WORD kPlacementSourceMask = 0x300;
constexpr short kPlacementSources[] = {0, 273, 274, 275};

bool Declares(const DEVMODEW* devmode, DWORD fields) {
    return devmode != nullptr && (devmode->dmFields & fields) == fields;
}

bool WithinLimits(const PrinterInfoRec& info, LONGLONG width, LONGLONG length) {
    return width >= info.minPaperWidth && width <= info.maxPaperWidth &&
           length >= info.minPaperLength && length <= info.maxPaperLength;
}

bool WithinLimits(const PrinterInfoRec& info, const UserSize& size) {
    return WithinLimits(info, size.width, size.length);
}

bool AsksForApplicationSize(const DEVMODEW* in) {
    return Declares(in, DM_PAPERSIZE) && in->dmPaperSize == DMPAPER_USER;
}

// The application's own size, when it declares one within the printer's limits.
bool ApplicationSize(const DEVMODEW* in, const PrinterInfoRec& info, UserSize& size) {
    if (!Declares(in, DM_PAPERWIDTH | DM_PAPERLENGTH) ||
        !WithinLimits(info, in->dmPaperWidth, in->dmPaperLength)) {
        return false;
    }
    size = {static_cast<DWORD>(in->dmPaperWidth), static_cast<DWORD>(in->dmPaperLength)};
    return true;
}

// The sizes of the data module's user-defined papers, in order; 0 where there are fewer.
UserSizeTable DataModuleUserSizes() {
    UserSizeTable table{};
    const INT count = PaperQuery();
    int user = 0;
    for (INT row = 1; row <= count && user < kTzUserSizes; ++row) {
        FormRec form{};
        if (PaperEnum(row, &form) && (form.kind & kUserSizeKind) != 0) {
            table[user++] = {static_cast<DWORD>(form.width), static_cast<DWORD>(form.length)};
        }
    }
    return table;
}

// Steps 1 and 2: the stored sizes (each within the limits, else the data module's) with the
// application's size as "By Application", or the data module's sizes; then the incoming
// sizes within the limits, unless the incoming paper is the application's size.
UserSizeTable UserSizes(const DEVMODEW* in, const DriverDevmode* in_private,
                        const DriverDevmode* stored, const PrinterInfoRec& info) {
    UserSizeTable table = DataModuleUserSizes();
    if (stored != nullptr) {
        for (int i = 0; i < kTzUserSizes; ++i) {
            const UserSize size{stored->UserSizes[i].width, stored->UserSizes[i].length};
            if (WithinLimits(info, size)) {
                table[i] = size;
            }
        }
        UserSize application{};
        if (AsksForApplicationSize(in) && ApplicationSize(in, info, application)) {
            table[kApplicationEntry] = application;
        }
    }
    if (in_private != nullptr && !AsksForApplicationSize(in)) {
        for (int i = 0; i < kTzUserSizes; ++i) {
            const UserSize size{in_private->UserSizes[i].width, in_private->UserSizes[i].length};
            if (WithinLimits(info, size)) {
                table[i] = size;
            }
        }
    }
    return table;
}

// The stored DEVMODE's paper, else A4, else the first form.
void FallbackForm(const FormsList& forms, const DriverDevmode* stored, FormRec& form) {
    if (stored != nullptr && FormFromDevmode(&stored->dm, &forms, &form)) {
        return;
    }
    if (FormBySize(&forms, kA4Width, kA4Length, &form)) {
        return;
    }
    FormByIndex(&forms, 1, &form);
}

FormRec ChooseForm(FormsList& forms, const DEVMODEW* in, const DriverDevmode* stored,
                   const PrinterInfoRec& info, UserSizeTable& table) {
    FormRec form{};
    if (in == nullptr) {
        FallbackForm(forms, stored, form);
        return form;
    }
    if (!FormFromDevmode(in, &forms, &form)) {
        if (FormFromApplicationSize(&info, in, &forms, &form)) {
            table[0] = {static_cast<DWORD>(form.width), static_cast<DWORD>(form.length)};
            UpdateUserForms(&forms, table.data(), 1);
        } else {
            FallbackForm(forms, stored, form);
        }
    }
    if (AsksForApplicationSize(in)) {
        UserSize application{};
        if (ApplicationSize(in, info, application)) {
            form.width = static_cast<LONG>(application.width);
            form.length = static_cast<LONG>(application.length);
        } else {
            FallbackForm(forms, stored, form);
        }
    }
    return form;
}

// A user-defined form keeps its size in its entry of the table, so that the DEVMODE names
// the same paper when it is built again.
void KeepUserSize(FormsList& forms, const FormRec& form, UserSizeTable& table) {
    if ((form.kind & kUserSizeKind) == 0) {
        return;
    }
    int user = 0;
    for (DWORD i = 0; i < forms.count && user < kTzUserSizes; ++i) {
        const FormRec& listed = forms.forms[i];
        if ((listed.kind & kUserSizeKind) == 0) {
            continue;
        }
        if (listed.paperCode == form.paperCode) {
            table[user] = {static_cast<DWORD>(form.width), static_cast<DWORD>(form.length)};
            UpdateUserForms(&forms, table.data(), user + 1);
            return;
        }
        ++user;
    }
}

} // namespace

INT ChoosePaper(DriverDevmode& out, const DEVMODEW* in, const DriverDevmode* in_private,
                const DriverDevmode* stored, const PrinterInfoRec& info, FormsList* forms) {
    UserSizeTable table = UserSizes(in, in_private, stored, info);
    INT chosen = 0;
    if (forms != nullptr && BuildForms(forms, kAllPaperKinds, table.data(), kTzUserSizes)) {
        const FormRec form = ChooseForm(*forms, in, stored, info, table);
        KeepUserSize(*forms, form, table);
        WriteForm(&out.dm, &form);
        const short source =
            kPlacementSources[(form.placement & kPlacementSourceMask) >> kPlacementSourceShift];
        if (source != 0) {
            out.dm.dmDefaultSource = source;
        }
        chosen = 1;
    }
    for (int i = 0; i < kTzUserSizes; ++i) {
        out.UserSizes[i] = {table[i].width, table[i].length};
    }
    return chosen;
}

} // namespace tzaccess
