// DevQueryPrintEx: whether a job's DEVMODE can print on this printer. A job is refused when
// its DEVMODE is not this driver's, or when any setting it declares is one that validation
// would have changed.
#include <windows.h>

#include <winddiui.h>

#include "core/built.h"
#include "core/messages.h"
#include "tzdataaccess/client.h"
#include "tzdataaccess/devmode.h"
#include "tzdataaccess/forms.h"
#include "tzdevmode.h"
#include "tzexport.h"

#include <algorithm>

namespace tzui {
namespace {

// A message and the test that leads to it; the test returns true to refuse the job.
struct HeaderCheck {
    UINT message;
    bool (*refuses)(const DEVMODEW& job);
};

// Checked before any table is consulted: a DEVMODE of another layout is not read further.
constexpr HeaderCheck kHeaderChecks[] = {
    {kMsgSpecVersion,
     [](const DEVMODEW& job) { return job.dmSpecVersion != kTzDevmodeSpecVersion; }},
    {kMsgDriverVersion,
     [](const DEVMODEW& job) {
         return HIBYTE(job.dmDriverVersion) != HIBYTE(kTzDevmodeDriverVersion);
     }},
    {kMsgSize, [](const DEVMODEW& job) { return job.dmSize != kTzPublicSize; }},
    {kMsgNoDriverExtra, [](const DEVMODEW& job) { return job.dmDriverExtra < kTzDriverExtra; }},
};

// The job's DEVMODE beside what validation made of it.
struct Judgement {
    // These are references, so a Judgement must not outlive the job, the built DEVMODE or the
    // printer information it was made from.
    const DriverDevmode& job;
    const DriverDevmode& built;
    const tzaccess::FormsList& forms;
    const PrinterInfoRec& info;

    // A field whose dmFields bit is clear is not compared by the checks that ask this, whatever
    // value it holds.
    bool Declares(DWORD field) const { return (job.dm.dmFields & field) != 0; }
};

// Refuses only when both lookups fail: first the form the DEVMODE names, then a size given by the
// application. It does not look at the validated DEVMODE, and the form found is discarded.
bool NoForm(const Judgement& j) {
    tzaccess::FormRec form;
    return !tzaccess::FormFromDevmode(&j.job.dm, &j.forms, &form) &&
           !tzaccess::FormFromApplicationSize(&j.info, &j.job.dm, &j.forms, &form);
}

struct FieldCheck {
    UINT message;
    bool (*refuses)(const Judgement& j);
};

// The first row that refuses decides the message, so the order matters. If a job declares
// DM_COPIES with 0 copies and validation made that 1, it is refused with the copies message;
// without the bit that row passes. The private part comes last, after the fields that have
// messages of their own, and there a result of 0 is the refusal.
constexpr FieldCheck kFieldChecks[] = {
    {kMsgOrientation,
     [](const Judgement& j) {
         return j.Declares(DM_ORIENTATION) && j.job.dm.dmOrientation != j.built.dm.dmOrientation;
     }},
    {kMsgScale,
     [](const Judgement& j) {
         return j.Declares(DM_SCALE) && j.job.dm.dmScale != j.built.dm.dmScale;
     }},
    {kMsgCopies,
     [](const Judgement& j) {
         return j.Declares(DM_COPIES) && j.job.dm.dmCopies != j.built.dm.dmCopies;
     }},
    {kMsgDefaultSource,
     [](const Judgement& j) {
         return j.Declares(DM_DEFAULTSOURCE) &&
                j.job.dm.dmDefaultSource != j.built.dm.dmDefaultSource;
     }},
    {kMsgColor,
     [](const Judgement& j) {
         return j.Declares(DM_COLOR) && j.job.dm.dmColor != j.built.dm.dmColor;
     }},
    {kMsgXResolution,
     [](const Judgement& j) {
         return j.Declares(DM_PRINTQUALITY) && j.job.dm.dmPrintQuality != j.built.dm.dmPrintQuality;
     }},
    {kMsgYResolution,
     [](const Judgement& j) {
         return j.Declares(DM_YRESOLUTION) && j.job.dm.dmYResolution != j.built.dm.dmYResolution;
     }},
    {kMsgPaperSize, NoForm},
    {kMsgIcmMethod,
     [](const Judgement& j) {
         return j.Declares(DM_ICMMETHOD) && j.job.dm.dmICMMethod != j.built.dm.dmICMMethod;
     }},
    {kMsgIcmIntent,
     [](const Judgement& j) {
         return j.Declares(DM_ICMINTENT) && j.job.dm.dmICMIntent != j.built.dm.dmICMIntent;
     }},
    {kMsgMediaType,
     [](const Judgement& j) {
         return j.Declares(DM_MEDIATYPE) && j.job.dm.dmMediaType != j.built.dm.dmMediaType;
     }},
    {kMsgPrivatePart,
     [](const Judgement& j) { return tzaccess::CompareDevmodes(&j.job, &j.built) == 0; }},
};

// Reports the message: its length plus one in cchNeeded, as much of it as fits in the
// caller's buffer, always terminated there.
BOOL Refuse(DEVQUERYPRINT_INFO& query, UINT message) {
    WCHAR text[kMessageLength + 1];
    const int length = LoadMessage(message, text);
    // When no text could be loaded, cchNeeded is 0 and the caller's buffer is not written.
    query.cchNeeded = length > 0 ? static_cast<DWORD>(length) + 1 : 0;
    if (length > 0 && query.pszErrorStr != nullptr && query.cchErrorStr > 0) {
        // A text of 20 characters needs 21. A buffer of 10 then receives 9 characters and the
        // terminator, while cchNeeded still says 21.
        const DWORD capacity = std::min(query.cchErrorStr, query.cchNeeded);
        lstrcpynW(query.pszErrorStr, text, static_cast<int>(capacity));
    }
    return FALSE;
}

// A job without a DEVMODE is accepted at once. Otherwise the steps run from cheap to costly: the
// data module, the header, the build, then field by field, and the first failure ends the
// judgement.
BOOL Judge(DEVQUERYPRINT_INFO& query) {
    const DEVMODEW* job = query.pDevMode;
    if (job == nullptr) {
        return TRUE;
    }
    PrinterInfoRec info{};
    if (!tzaccess::AttachAndCheck(query.hPrinter, &info)) {
        return Refuse(query, kMsgNoDataModule);
    }
    for (const HeaderCheck& check : kHeaderChecks) {
        if (check.refuses(*job)) {
            return Refuse(query, check.message);
        }
    }
    // dmDeviceName need not be terminated.
    WCHAR device_name[CCHDEVICENAME + 1];
    // The count includes the terminator, so at most CCHDEVICENAME characters are read from the
    // field.
    lstrcpynW(device_name, job->dmDeviceName, CCHDEVICENAME + 1);
    BuiltDevmode built;
    if (!built.Build(job, query.hPrinter, device_name, info, TRUE)) {
        return Refuse(query, kMsgNotBuilt);
    }
    // The cast to the driver's layout relies on the header checks above having confirmed the
    // version, the public size and enough driver extra bytes.
    const Judgement judgement{*reinterpret_cast<const DriverDevmode*>(job), built.devmode(),
                              built.forms(), info};
    for (const FieldCheck& check : kFieldChecks) {
        if (check.refuses(judgement)) {
            return Refuse(query, check.message);
        }
    }
    return TRUE;
}

} // namespace
} // namespace tzui

// A null query is reported through the last error, since there is no structure to put a message
// in.
TZ_EXPORT BOOL WINAPI DevQueryPrintEx(PDEVQUERYPRINT_INFO query) {
    if (query == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return tzui::Judge(*query);
}
