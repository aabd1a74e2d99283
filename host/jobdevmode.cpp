#include "tzhost/jobdevmode.h"

#include "tzdataaccess/client.h"
#include "tzdataaccess/devmode.h"
#include "tzdataaccess/forms.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace tzhost {

namespace {

constexpr SHORT kRollMedia = 0x120;
constexpr SHORT kSheetMedia = 0x110;

std::string Narrow(const std::basic_string<WCHAR>& text) {
    std::string narrow;
    for (WCHAR c : text) {
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return narrow;
}

std::string AttachFailure(DWORD error) {
    switch (error) {
    case tzaccess::kErrorNoPrinterInfo:
        return "the printer's data module gives no printer information";
    case tzaccess::kErrorOtherVersion:
        return "the printer's data module is of another version";
    default:
        return "cannot load the printer's data module";
    }
}

// One build through the driver's builder, from `in` (null: the printer's defaults).
void Build(HANDLE printer, const DEVMODEW* in, PrinterInfoRec* info, DriverDevmode* out) {
    tzaccess::FormsList forms = {};
    const INT built = tzaccess::BuildDevmode(out, in, printer, nullptr, info, &forms, TRUE);
    tzaccess::FreeForms(&forms);
    if (!built) {
        throw std::runtime_error("the printer's data module offers no paper");
    }
}

void Apply(const JobOptions& options, DriverDevmode* job) {
    DEVMODEW& dm = job->dm;
    if (options.paperCode != 0) {
        dm.dmPaperSize = options.paperCode;
        dm.dmFields =
            (dm.dmFields | DM_PAPERSIZE) & ~(DM_PAPERWIDTH | DM_PAPERLENGTH | DM_FORMNAME);
    } else if (!options.paperName.empty()) {
        dm.dmFields =
            (dm.dmFields | DM_FORMNAME) & ~(DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH);
        const size_t n = std::min<size_t>(options.paperName.size(), CCHFORMNAME - 1);
        std::fill(std::begin(dm.dmFormName), std::end(dm.dmFormName), WCHAR(0));
        std::copy_n(options.paperName.begin(), n, dm.dmFormName);
    }
    if (options.landscape) {
        dm.dmOrientation = DMORIENT_LANDSCAPE;
    }
    if (options.source != Source::Default) {
        dm.dmDefaultSource = options.source == Source::Roll ? kRollMedia : kSheetMedia;
    }
    if (options.copies != 0) {
        dm.dmCopies = options.copies;
    }
    if (options.monochrome || options.grayscale) {
        dm.dmColor = DMCOLOR_MONOCHROME;
        job->ColorSetting = (job->ColorSetting & ~kTzGrayMask) |
                            (options.monochrome ? kTzMonochrome : kTzGrayscale);
    }
    if (options.dither != 0) {
        job->ColorSetting = (job->ColorSetting & ~kTzDitherMask) | options.dither;
    }
    if (options.hostRasterises) {
        job->PrintMode = (job->PrintMode & ~kTzProcessMask) | kTzProcessHost;
    }
    if (options.autoConnect) {
        job->PrintMode |= kTzModeAutoConnect;
        if (options.autoConnectGap >= 0) {
            job->AutoConnectGap = static_cast<DWORD>(options.autoConnectGap);
        }
    }
}

// The builder replaces what is not valid without a word; a host says so.
void CheckTaken(const JobOptions& options, const DriverDevmode& job) {
    const DEVMODEW& dm = job.dm;
    if (options.paperCode != 0 && dm.dmPaperSize != options.paperCode) {
        throw std::runtime_error("no paper with the code " + std::to_string(options.paperCode));
    }
    if (!options.paperName.empty() &&
        std::basic_string<WCHAR>(dm.dmFormName) != options.paperName) {
        throw std::runtime_error("no paper named '" + Narrow(options.paperName) + "'");
    }
    if (options.copies != 0 && dm.dmCopies != options.copies) {
        throw std::runtime_error("the printer cannot make " + std::to_string(options.copies) +
                                 " copies");
    }
    if (options.autoConnect && options.autoConnectGap >= 0 &&
        job.AutoConnectGap != static_cast<DWORD>(options.autoConnectGap)) {
        throw std::runtime_error(
            "an auto-connection gap of " + std::to_string(options.autoConnectGap / 10) + "." +
            std::to_string(options.autoConnectGap % 10) + " mm is out of range");
    }
}

// The quality mode the options name, from the data module's list.
bool FindQuality(const JobOptions& options, QltModeRec* record) {
    if (options.qualityName.empty()) {
        return tzaccess::QltModeSearch(options.quality, record) != 0;
    }
    const INT rows = tzaccess::QltModeQuery();
    for (INT row = 0; row < rows; ++row) {
        if (tzaccess::QltModeEnum(row, record) &&
            std::basic_string<WCHAR>(record->name) == options.qualityName) {
            return true;
        }
    }
    return false;
}

void ApplyQuality(const JobOptions& options, DriverDevmode* job) {
    if (options.quality < 0 && options.qualityName.empty()) {
        return;
    }
    QltModeRec record = {};
    if (!FindQuality(options, &record)) {
        throw std::runtime_error(
            options.qualityName.empty()
                ? "no quality mode with the index " + std::to_string(options.quality)
                : "no quality mode named '" + Narrow(options.qualityName) + "'");
    }
    job->QltMode = record;
}

} // namespace

std::unique_ptr<DriverDevmode> BuildJobDevmode(HANDLE printer, HMODULE stringModule,
                                               const JobOptions& options) {
    tzaccess::SetPath(stringModule, nullptr);
    PrinterInfoRec info = {};
    if (!tzaccess::AttachAndCheck(printer, &info)) {
        throw std::runtime_error(AttachFailure(GetLastError()));
    }
    auto defaults = std::make_unique<DriverDevmode>();
    Build(printer, nullptr, &info, defaults.get());
    Apply(options, defaults.get());
    ApplyQuality(options, defaults.get());
    auto job = std::make_unique<DriverDevmode>();
    Build(printer, &defaults->dm, &info, job.get());
    CheckTaken(options, *job);
    return job;
}

} // namespace tzhost
