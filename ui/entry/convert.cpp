// DrvConvertDevMode: DEVMODEs between driver versions, and the driver's default DEVMODE.
#include <windows.h>

#include <winddiui.h>
#include <winspool.h>

#include "tzdataaccess/client.h"
#include "tzdataaccess/devmode.h"
#include "tzdataaccess/forms.h"
#include "tzdevmode.h"
#include "tzexport.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tzui {
namespace {

// Sets the error and returns FALSE, so that a failing path can end in one statement.
BOOL Refuse(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The private part starts dmSize bytes in, so the result depends on the value of dmSize at the
// time of the call.
BYTE* PrivatePart(DEVMODEW* devmode) {
    return reinterpret_cast<BYTE*>(devmode) + devmode->dmSize;
}

// The input's settings in the output's layout: as much of each part as both have; the output
// keeps its own sizes, versions and ICM method.
BOOL Convert(const DEVMODEW* in, DEVMODEW* out, LONG* needed) {
    // The caller must have filled in the output's dmSize and dmDriverExtra, which state the wanted
    // layout. With 220 and 100 there, *needed must be at least 320.
    if (in == nullptr || out == nullptr ||
        *needed < static_cast<LONG>(out->dmSize) + static_cast<LONG>(out->dmDriverExtra)) {
        return Refuse(ERROR_INVALID_PARAMETER);
    }
    // The public copy below overwrites these header fields, so they are saved first and put back
    // afterwards.
    const WORD spec_version = out->dmSpecVersion;
    const WORD driver_version = out->dmDriverVersion;
    const WORD size = out->dmSize;
    const WORD driver_extra = out->dmDriverExtra;
    // An older, shorter public part has no ICM method.
    const bool has_icm_method = size >= offsetof(DEVMODEW, dmICMMethod) + sizeof(DWORD);
    const DWORD icm_method = has_icm_method ? out->dmICMMethod : 0;

    // With 188 public bytes in the input and 220 in the output, 188 are copied and the output's
    // last 32 keep their values.
    const WORD public_bytes = std::min(size, in->dmSize);
    const WORD private_bytes = std::min(driver_extra, in->dmDriverExtra);
    // Taken before the copy, like both lengths, because in an overlapping buffer the copy can
    // change the input's header. For the same reason the copies use memmove.
    const BYTE* in_private = reinterpret_cast<const BYTE*>(in) + in->dmSize;
    std::memmove(out, in, public_bytes);
    out->dmSpecVersion = spec_version;
    out->dmDriverVersion = driver_version;
    out->dmSize = size;
    out->dmDriverExtra = driver_extra;
    if (has_icm_method) {
        out->dmICMMethod = icm_method;
    }
    // dmSize must already be restored here, since PrivatePart uses it to find the output's private
    // part.
    std::memmove(PrivatePart(out), in_private, private_bytes);
    *needed = public_bytes + private_bytes;
    return TRUE;
}

// A DEVMODE of this driver built from `in` (or from nothing), without the printer's stored
// one.
BOOL BuildForPrinter(LPWSTR printer_name, const DEVMODEW* in, DEVMODEW* out, LONG* needed) {
    // A short or absent buffer is answered with the required size before the printer is opened, so
    // a caller can ask for the size first and then call again.
    if (*needed < static_cast<LONG>(kTzDevmodeSize) || out == nullptr) {
        *needed = kTzDevmodeSize;
        return Refuse(ERROR_INSUFFICIENT_BUFFER);
    }
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printer_name, &printer, nullptr)) {
        return Refuse(ERROR_INVALID_PARAMETER);
    }
    PrinterInfoRec info{};
    tzaccess::FormsList forms{};
    // The build runs only if the attach succeeded; otherwise forms is still the empty list when it
    // is freed.
    const bool built = tzaccess::AttachAndCheck(printer, &info) &&
                       tzaccess::BuildDevmode(reinterpret_cast<DriverDevmode*>(out), in, printer,
                                              printer_name, &info, &forms, FALSE);
    // The list was needed only during the build, so it is freed on success and failure alike.
    // Refuse comes after the cleanup so that ClosePrinter cannot replace its error.
    tzaccess::FreeForms(&forms);
    ClosePrinter(printer);
    if (!built) {
        return Refuse(ERROR_INVALID_PARAMETER);
    }
    *needed = out->dmSize + out->dmDriverExtra;
    return TRUE;
}

} // namespace
} // namespace tzui

TZ_EXPORT BOOL WINAPI DrvConvertDevMode(LPWSTR printer_name, PDEVMODEW in, PDEVMODEW out,
                                        PLONG needed, DWORD mode) {
    // Checked before the dispatch because both helpers read *needed at once.
    if (needed == nullptr) {
        return tzui::Refuse(ERROR_INVALID_PARAMETER);
    }
    switch (mode) {
    case CDM_CONVERT:
        return tzui::Convert(in, out, needed);
    case CDM_CONVERT351:
        return tzui::BuildForPrinter(printer_name, in, out, needed);
    case CDM_DRIVER_DEFAULT:
        // The null input is what makes this the default: BuildForPrinter then starts from no
        // settings.
        return tzui::BuildForPrinter(printer_name, nullptr, out, needed);
    default:
        return tzui::Refuse(ERROR_INVALID_PARAMETER);
    }
}
