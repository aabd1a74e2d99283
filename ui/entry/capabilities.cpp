// DrvDeviceCapabilities: what applications may ask of the printer. The sizes of the driver
// DEVMODE and the fixed features are answered at once; everything else comes from the
// printer information and a DEVMODE built from the caller's over the printer's stored one.
#include <windows.h>

#include <winddiui.h>

#include "core/built.h"
#include "entry/papernames.h"
#include "tzdataaccess/client.h"
#include "tzdevmode.h"
#include "tzexport.h"

#include <algorithm>

namespace tzui {
namespace {

// Landscape pages are turned 90 degrees counter-clockwise.
constexpr DWORD kLandscapeAngle = 90;
// The largest extent a POINTS answer can carry.
constexpr LONG kExtentLimit = 0x7FFF;

// A capability whose answer depends on neither the printer nor the caller's DEVMODE.
struct ConstantAnswer {
    WORD index;
    DWORD answer;
};
constexpr ConstantAnswer kConstantAnswers[] = {
    {DC_DUPLEX, 0},
    {DC_SIZE, kTzPublicSize},
    {DC_EXTRA, kTzDriverExtra},
    {DC_VERSION, kTzDevmodeSpecVersion},
    {DC_DRIVER, kTzDevmodeDriverVersion},
    {DC_FILEDEPENDENCIES, 0},
    {DC_TRUETYPE, DCTT_BITMAP | DCTT_SUBDEV},
    {DC_ORIENTATION, kLandscapeAngle},
};

// Returns the entry and not its answer because 0 is a valid answer, as for DC_DUPLEX; null means
// that the answer has to be worked out.
const ConstantAnswer* FindConstant(WORD index) {
    for (const ConstantAnswer& entry : kConstantAnswers) {
        if (entry.index == index) {
            return &entry;
        }
    }
    return nullptr;
}

// With a null array only the count is returned, so a caller can ask once for the size and again
// for the data. PaperSizes and PaperNames work the same way, and all three use the order of the
// forms list, so index i means the same paper in each.
DWORD Papers(const tzaccess::FormsList& forms, WORD* codes) {
    for (DWORD i = 0; codes != nullptr && i < forms.count; ++i) {
        codes[i] = forms.forms[i].paperCode;
    }
    return forms.count;
}

DWORD PaperSizes(const tzaccess::FormsList& forms, POINT* sizes) {
    for (DWORD i = 0; sizes != nullptr && i < forms.count; ++i) {
        sizes[i] = {forms.forms[i].width, forms.forms[i].length};
    }
    return forms.count;
}

// The output is a row of fixed slots of kPaperNameLength characters: form 2 starts at 2 *
// kPaperNameLength, however short the names before it are.
DWORD PaperNames(const tzaccess::FormsList& forms, WCHAR* names) {
    int user_forms = 0;
    for (DWORD i = 0; names != nullptr && i < forms.count; ++i) {
        const tzaccess::FormRec& form = forms.forms[i];
        // user_forms counts the user-size forms before this one, so it is raised only after the
        // name is made.
        PaperName(form, ShowsSize(form, user_forms), names + i * kPaperNameLength);
        if ((form.kind & tzaccess::kUserSizeKind) != 0) {
            ++user_forms;
        }
    }
    return forms.count;
}

// Width in the low word, length in the high word, as GDI's POINTS.
DWORD Extent(LONG width, LONG length) {
    const auto limit = [](LONG value) {
        // POINTS holds signed 16-bit values. An extent of 40000 becomes 32767 and a negative one
        // becomes 0, where a plain cast would wrap.
        return static_cast<WORD>(std::clamp<LONG>(value, 0, kExtentLimit));
    };
    // A width of 1000 and a length of 2000 give 0x07D003E8.
    return MAKELONG(limit(width), limit(length));
}

// Needs a successful Build with the same info, because the builder adjusts the paper limits that
// the two extent answers read.
DWORD BuiltAnswer(const BuiltDevmode& built, const PrinterInfoRec& info, WORD index, PVOID output) {
    const tzaccess::FormsList& forms = built.forms();
    switch (index) {
    case DC_FIELDS:
        return built.devmode().dm.dmFields;
    case DC_PAPERS:
        return Papers(forms, static_cast<WORD*>(output));
    case DC_PAPERSIZE:
        return PaperSizes(forms, static_cast<POINT*>(output));
    case DC_PAPERNAMES:
        return PaperNames(forms, static_cast<WCHAR*>(output));
    case DC_MINEXTENT:
        return Extent(info.minPaperWidth, info.minPaperLength);
    case DC_MAXEXTENT:
        return Extent(info.maxPaperWidth, info.maxPaperLength);
    default:
        return 0;
    }
}

// Goes from cheap to costly: the constant table, then the printer information, then a full DEVMODE
// build. 0 is returned when a step fails.
DWORD Capability(HANDLE printer, LPCWSTR device_name, WORD index, PVOID output,
                 const DEVMODEW* devmode) {
    if (const ConstantAnswer* constant = FindConstant(index)) {
        if (index == DC_FILEDEPENDENCIES && output != nullptr) {
            // The file list is empty, so a caller's buffer receives just the terminator.
            static_cast<WCHAR*>(output)[0] = 0;
        }
        return constant->answer;
    }
    PrinterInfoRec info{};
    if (!tzaccess::AttachAndCheck(printer, &info)) {
        return 0;
    }
    // Needs only the printer information, so it is answered before the build. A negative maximum
    // counts as 0.
    if (index == DC_COPIES) {
        return static_cast<DWORD>(std::max<SHORT>(info.maxCopies, 0));
    }
    BuiltDevmode built;
    if (!built.Build(devmode, printer, device_name, info, TRUE)) {
        return 0;
    }
    return BuiltAnswer(built, info, index, output);
}

} // namespace
} // namespace tzui

TZ_EXPORT DWORD WINAPI DrvDeviceCapabilities(HANDLE printer, LPWSTR device_name, WORD index,
                                             PVOID output, PDEVMODEW devmode) {
    return tzui::Capability(printer, device_name, index, output, devmode);
}
