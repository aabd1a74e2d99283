// The printer-management sentence of a job: the commands that set up the plotter before the
// title block, built from the job's DEVMODE.
#include <windows.h>

#include "commandformat.h"
#include "devicetables.h"
#include "jobsettings.h"
#include "tz455dat.h"

#include <array>
#include <cstddef>
#include <cstring>

using namespace tz455dat;

namespace {

// Room for the longest command with the widest arguments.
constexpr std::size_t kWorkSize = 96;

// Lays the commands out one after the other. A command is stored only when all of it fits;
// its length is counted either way, so the caller learns the size it needs.
class Sentence {
public:
    Sentence(CHAR* buffer, INT capacity)
        : buffer_(buffer), capacity_(capacity > 0 ? static_cast<std::size_t>(capacity) : 0) {}

    template <class... Args>
    void Put(const char* format, Args... args) {
        const std::array<INT, sizeof...(Args)> values{static_cast<INT>(args)...};
        char work[kWorkSize];
        const std::size_t length = FormatCommand(work, sizeof work, format, values);
        if (buffer_ != nullptr && length_ + length <= capacity_) {
            std::memcpy(buffer_ + length_, work, length);
        }
        length_ += length;
    }

    // The terminator when it fits; the full length plus the terminator.
    INT Finish() {
        if (buffer_ != nullptr && length_ < capacity_) {
            buffer_[length_] = '\0';
        }
        return static_cast<INT>(length_ + 1);
    }

private:
    CHAR* buffer_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

struct Mapping {
    DWORD from;
    INT to;
};

template <std::size_t N>
INT Map(const Mapping (&table)[N], DWORD from, INT otherwise) {
    for (const Mapping& mapping : table) {
        if (mapping.from == from) {
            return mapping.to;
        }
    }
    return otherwise;
}

// *RM second parameter by the dither of ColorSetting (bits 8-15).
constexpr DWORD kDitherMask = 0xFF00;
constexpr Mapping kDitherMethods[] = {
    {0x200, 1},  // Random Dither
    {0x1000, 2}, // Error Diffusion (Photo)
    {0x2000, 2}, // Error Diffusion (Lines)
};
constexpr INT kHostRenderMethod = 1;

// *HM by margin type.
constexpr Mapping kMarginModes[] = {
    {kTzMarginType1, 2},
    {kTzMarginType2, 1},
};

// *IP pass code by PassIndex: 10 + the number of passes.
constexpr Mapping kPassCodes[] = {
    {0, 11},
    {1, 12},
    {2, 14},
    {3, 18},
};
constexpr INT kUnknownPassCode = 1;

// CoordinateUnit holds the capability bit of its unit.
constexpr DWORD kUnit2540PerInch = kTzCapUnit10;
constexpr DWORD kRotateAxis0 = 0x100;
constexpr DWORD kRotateAxis1 = 0x200;
constexpr LONG kHighestPrintedIndex = 12;
constexpr SHORT kMinCopies = 1;

INT RenderMethod(const JobSettings& job) {
    if ((job.printMode & kProcessMask) == kProcessHost) {
        return kHostRenderMethod;
    }
    return Map(kDitherMethods, job.colorSetting & kDitherMask, 0);
}

bool TopFeed(const JobSettings& job) {
    const bool roll = (job.defaultSource & kRollMediaBits) != 0;
    return roll && job.topFeedOn == 1;
}

INT PrintedResolutionIndex(LONG index) {
    return index >= 1 && index <= kHighestPrintedIndex ? index : 0;
}

INT Copies(const JobSettings& job) {
    if (HostRasterises(job) || (job.printMode & kPrintModeAutoConnect) != 0) {
        return kMinCopies;
    }
    if (job.copies < kMinCopies) {
        return kMinCopies;
    }
    return job.copies > kMaxCopies ? kMaxCopies : job.copies;
}

// Tenths and hundredths of the DEVMODE's values, in the commands' 32-bit arithmetic.
INT Times(DWORD value, DWORD factor) {
    return static_cast<INT>(value * factor);
}

void PutResolution(Sentence& out, const JobSettings& job) {
    const INT unit = job.coordinateUnit == kUnit2540PerInch ? 1 : 0;
    const INT resolution = job.deviceResolution;
    if (job.qrtEnabled != 0 && job.qrtTool != 0 && PlotterRasterises(job)) {
        out.Put("*CM6;*SC2,%l,,0,%l,1;", unit, resolution);
    } else if (HostRasterises(job)) {
        out.Put("*CM7;*SC2,,,,%l,1;", resolution);
        out.Put("*NS-1,,0;*LY0,2,,;");
    } else {
        out.Put("*CM1;*SC2,%l,,0,%l,1;", unit, resolution);
    }
}

// In raster mode the band walk mirrors the page itself.
void PutMirror(Sentence& out, const JobSettings& job) {
    if (job.mirrorOff != 0 || HostRasterises(job)) {
        out.Put("*MR2,%d;", 0);
        return;
    }
    const INT a = (job.rotate & kRotateAxis0) != 0 ? 1 : 0;
    const INT b = (job.rotate & kRotateAxis1) != 0 ? 1 : 0;
    if (a == b) {
        out.Put("*MR2,%d;", a);
    } else {
        out.Put("*MR0,%d;*MR1,%d;", a, b);
    }
}

// On the host the densities are applied to the raster; the plotter gets full strength.
void PutDensities(Sentence& out, const JobSettings& job) {
    if (HostRasterises(job)) {
        out.Put("*MP0,0,100,100,100,100;");
    } else if (job.densityC == 0 && job.densityM == 0 && job.densityY == 0) {
        out.Put("*MP0,0,,,,%d;", job.densityK);
    } else {
        out.Put("*MP0,0,%d,%d,%d,%d;", job.densityC, job.densityM, job.densityY, job.densityK);
    }
}

} // namespace

TZ_EXPORT INT WINAPI xRtlMPMsentence(CHAR* buffer, INT capacity, const DEVMODEW* devmode) {
    JobSettings job;
    if (!ReadJobSettings(devmode, &job)) {
        return 0;
    }
    const bool colour = job.color == DMCOLOR_COLOR;
    Sentence out(buffer, capacity);
    if (job.qrtEnabled != 0 && PlotterRasterises(job)) {
        out.Put("QRT*");
    }
    out.Put("\aKesto_PM;*ID105;*TM1;");
    out.Put("*RM%l,%l;", colour ? 1 : 0, RenderMethod(job));
    if (TopFeed(job)) {
        out.Put("*SF%l;", Times(job.topFeedLength, 100));
    } else {
        out.Put("*SF0;");
    }
    out.Put("*PR%l;", PrintedResolutionIndex(job.resolutionIndex));
    PutResolution(out, job);
    if (colour) {
        out.Put(HostRasterises(job) ? "*CB1;" : "*CB2;");
    }
    out.Put("*ST,,1;");
    if (job.dryingOn == 1) {
        out.Put("*DT%l;", job.dryingTime);
    }
    out.Put("*DN%d;", job.uniDirectional == 0 ? 2 : 1);
    out.Put("*HM%l,1;", Map(kMarginModes, job.marginType, 0));
    PutMirror(out, job);
    out.Put("*RO0;");
    out.Put("*MG0;");
    out.Put("*RP0,%d;", Copies(job));
    out.Put("*IP%l,%l;", Map(kPassCodes, job.passIndex, kUnknownPassCode), job.variableDot + 1);
    out.Put("*EF%d;", job.effect);
    out.Put("*PN-1,0,0;");
    out.Put("*TL%d;", job.lineQuality);
    out.Put("*SL%d;", Times(job.effectiveScale, 10));
    PutDensities(out, job);
    return out.Finish();
}
