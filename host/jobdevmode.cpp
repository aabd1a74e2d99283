/*
 * Builds the record in two passes through the driver's builder: the first fills one from the
 * printer's defaults, the job's choices are written into it, and the second builds the returned
 * record from the result. Because the builder can replace a value, the outcome is then compared
 * with the request, and a difference is thrown as std::runtime_error. The data-access client is
 * started and attached before the paper, media and quality lookups, which go through it. Each step
 * works on the record the previous one left, so their order matters.
 */
#include "tzhost/jobdevmode.h"

#include "tzdataaccess/client.h"
#include "tzdataaccess/devmode.h"
#include "tzdataaccess/forms.h"

#include "jobdevmode_names.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace tzhost {

namespace {

// Each value serves twice, as dmDefaultSource in the record and as the media number whose limits a
// user size is held against, so Apply and BuildJobDevmode have to choose between them in the same
// way.
constexpr SHORT kRollMedia = 0x120;
constexpr SHORT kSheetMedia = 0x110;

// The fraction appears only when there is one: 2970 gives "297" and 2975 gives "297.5".
std::string Millimetres(LONG tenths) {
    return std::to_string(tenths / 10) +
           (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "");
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
    // The builder fills this list. It is freed before the result is tested, so the throw below
    // does not leak it.
    tzaccess::FormsList forms = {};
    const INT built = tzaccess::BuildDevmode(out, in, printer, nullptr, info, &forms, TRUE);
    tzaccess::FreeForms(&forms);
    if (!built) {
        throw std::runtime_error("the printer's data module offers no paper");
    }
}

// Writes the choices into the record without judging them; the second build and CheckTaken do
// that. An option left at its "keep" value leaves the member as the defaults and settings made it.
void Apply(const JobOptions& options, DriverDevmode* job) {
    DEVMODEW& dm = job->dm;
    if (options.paperCode != 0) {
        dm.dmPaperSize = options.paperCode;
        // dmFields tells which members count. A width, length or form name still flagged would be
        // a rival description of the paper, so those bits go when the code is set.
        dm.dmFields =
            (dm.dmFields | DM_PAPERSIZE) & ~(DM_PAPERWIDTH | DM_PAPERLENGTH | DM_FORMNAME);
    } else if (options.userWidth != 0) {
        // The first of the driver's user sizes, whose lengths are not bound to the 16 bits of
        // dmPaperLength.
        dm.dmPaperSize = static_cast<SHORT>(FirstUserSizeCode());
        dm.dmFields =
            (dm.dmFields | DM_PAPERSIZE) & ~(DM_PAPERWIDTH | DM_PAPERLENGTH | DM_FORMNAME);
        // In 0.1 mm, in the entry that CheckTaken reads back after the second build.
        job->UserSizes[0] = {static_cast<DWORD>(options.userWidth),
                             static_cast<DWORD>(options.userLength)};
    }
    if (options.paperType != 0) {
        job->PaperType.id = options.paperType;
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
    // The gray bits are cleared first so that the old and new choices cannot combine. With both
    // options set, monochrome wins.
    if (options.monochrome || options.grayscale) {
        dm.dmColor = DMCOLOR_MONOCHROME;
        job->ColorSetting = (job->ColorSetting & ~kTzGrayMask) |
                            (options.monochrome ? kTzMonochrome : kTzGrayscale);
    }
    if (options.dither != 0) {
        // The option is or-ed in unmasked, so it must hold dither bits only; others would alter
        // the rest of ColorSetting.
        job->ColorSetting = (job->ColorSetting & ~kTzDitherMask) | options.dither;
    }
    if (options.hostRasterises) {
        job->PrintMode = (job->PrintMode & ~kTzProcessMask) | kTzProcessHost;
    }
    if (options.autoConnect) {
        job->PrintMode |= kTzModeAutoConnect;
        // A gap of 0 is a real choice, hence the test for negative values. Without autoConnect the
        // gap is ignored, here and in CheckTaken.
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
    if (options.paperType != 0 && job.PaperType.id != options.paperType) {
        throw std::runtime_error("no paper type with the id " + std::to_string(options.paperType));
    }
    const TzUserSize& user = job.UserSizes[0];
    // The code alone is not enough: the builder could keep the user size but change its
    // dimensions, so all three values must have survived.
    if (options.userWidth != 0 && (dm.dmPaperSize != FirstUserSizeCode() ||
                                   user.width != static_cast<DWORD>(options.userWidth) ||
                                   user.length != static_cast<DWORD>(options.userLength))) {
        throw std::runtime_error("the printer takes no user size of " +
                                 Millimetres(options.userWidth) + " x " +
                                 Millimetres(options.userLength) + " mm");
    }
    if (options.copies != 0 && dm.dmCopies != options.copies) {
        throw std::runtime_error("the printer cannot make " + std::to_string(options.copies) +
                                 " copies");
    }
    if (options.autoConnect && options.autoConnectGap >= 0 &&
        job.AutoConnectGap != static_cast<DWORD>(options.autoConnectGap)) {
        // The gap is in 0.1 mm, so 35 reads as "3.5 mm".
        throw std::runtime_error(
            "an auto-connection gap of " + std::to_string(options.autoConnectGap / 10) + "." +
            std::to_string(options.autoConnectGap % 10) + " mm is out of range");
    }
}

// The quality mode the options name, from the data module's list.
QltModeRec FindQuality(const JobOptions& options) {
    // A name takes precedence over an index when both are given.
    QltModeRec record = {};
    const bool found = options.qualityName.empty()
                           ? tzaccess::QltModeSearch(options.quality, &record) != 0
                           : QualityByName(options.qualityName, &record);
    if (!found) {
        throw std::runtime_error(
            options.qualityName.empty()
                ? "no quality mode with the index " + std::to_string(options.quality)
                : "no quality mode named '" + Narrow(options.qualityName) + "'");
    }
    return record;
}

// The quality mode, the threshold and variable dots as the interface module applies them:
// captured into a registered setting, changed there and applied, then the drawing resolution
// recomputed.
void ApplySetting(const JobOptions& options, DriverDevmode* job) {
    // Index 0 is a valid quality mode and 0 a valid threshold, so only negative values mean "not
    // chosen".
    const bool quality = options.quality >= 0 || !options.qualityName.empty();
    // With nothing to change, the record skips the capture and apply round trip entirely.
    if (!quality && options.threshold < 0 && !options.variableDot) {
        return;
    }
    RegSetting setting = {};
    tzaccess::CaptureSetting(job, &setting);
    if (quality) {
        setting.resolutionIndex = static_cast<SHORT>(FindQuality(options).resolutionIndex);
    }
    if (options.threshold >= 0) {
        setting.threshold = static_cast<SHORT>(options.threshold);
    }
    if (options.variableDot) {
        setting.variableDot = 1;
    }
    tzaccess::ApplySetting(job, &setting);
    tzaccess::SetDataResolution(job);
}

// A user size within the printer's limits and the media's: on a roll up to its length.
void CheckUserSize(const JobOptions& options, const PrinterInfoRec& info, WORD source) {
    if (options.userWidth == 0) {
        return;
    }
    MediaRec media = {};
    if (!tzaccess::MediaSearch(source, &media)) {
        throw std::runtime_error("the printer's data module knows no media " +
                                 std::to_string(source));
    }
    // The tighter of the two limits holds on each side, and the limits themselves are allowed.
    // With a printer range of 1000 to 9000 and a media range of 2000 to 6000, widths from 2000 to
    // 6000 pass.
    const LONG minWidth = std::max(info.minPaperWidth, media.minWidth);
    const LONG maxWidth = std::min(info.maxPaperWidth, media.maxWidth);
    const LONG minLength = std::max(info.minPaperLength, media.minLength);
    const LONG maxLength = std::min(info.maxPaperLength, media.maxLength);
    if (options.userWidth < minWidth || options.userWidth > maxWidth ||
        options.userLength < minLength || options.userLength > maxLength) {
        throw std::runtime_error(
            "a user size of " + Millimetres(options.userWidth) + " x " +
            Millimetres(options.userLength) + " mm is beyond the " + Narrow(media.name) +
            "'s limits: " + Millimetres(minWidth) + " to " + Millimetres(maxWidth) + " mm wide, " +
            Millimetres(minLength) + " to " + Millimetres(maxLength) + " mm long");
    }
}

} // namespace

std::unique_ptr<DriverDevmode> BuildJobDevmode(HANDLE printer, HMODULE stringModule,
                                               const JobOptions& options) {
    // The host's own data-access client: its lock keeps jobs built on several threads apart.
    tzaccess::Start(stringModule);
    PrinterInfoRec info = {};
    if (!tzaccess::AttachAndCheck(printer, &info)) {
        // The error code is read straight after the failed attach, before another call can
        // overwrite it.
        throw std::runtime_error(AttachFailure(GetLastError()));
    }
    // A copy, because a paper name is turned into a code that replaces any code given. The later
    // steps use the copy, so CheckTaken also verifies a paper chosen by name.
    JobOptions resolved = options;
    if (!options.paperName.empty()) {
        resolved.paperCode = static_cast<SHORT>(PaperCodeByName(options.paperName));
    }
    auto defaults = std::make_unique<DriverDevmode>();
    Build(printer, nullptr, &info, defaults.get());
    if (options.settings) {
        options.settings(defaults.get(), &info);
    }
    // Read after the settings callback, which may have changed the default source.
    const SHORT source = options.source == Source::Default ? defaults->dm.dmDefaultSource
                         : options.source == Source::Roll  ? kRollMedia
                                                           : kSheetMedia;
    // Checked before the second build so that the message can name the limits; CheckTaken could
    // only say that the size was not taken.
    CheckUserSize(resolved, info, static_cast<WORD>(source));
    ApplySetting(resolved, defaults.get());
    // Runs after ApplySetting, so a direct choice has the last word on any member both of them
    // write.
    Apply(resolved, defaults.get());
    auto job = std::make_unique<DriverDevmode>();
    Build(printer, &defaults->dm, &info, job.get());
    CheckTaken(resolved, *job);
    return job;
}

} // namespace tzhost
