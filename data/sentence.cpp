// The printer-management sentence of a job: the commands that set up the plotter before the
// title block, built from the job's DEVMODE.
#include <windows.h>

#include "commandformat.h"
#include "devicetables.h"
#include "jobdevmode.h"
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

// *RM second parameter by the dither of ColorSetting.
constexpr Mapping kDitherMethods[] = {
    {kTzRandomDither, 1},
    {kTzDiffusionPhoto, 2},
    {kTzDiffusionLines, 2},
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

constexpr DWORD kRotateAxis0 = 0x100;
constexpr DWORD kRotateAxis1 = 0x200;
constexpr LONG kHighestPrintedIndex = 12;
constexpr SHORT kMinCopies = 1;

INT RenderMethod(const DriverDevmode& job) {
    if ((job.PrintMode & kTzProcessMask) == kTzProcessHost) {
        return kHostRenderMethod;
    }
    return Map(kDitherMethods, job.ColorSetting & kTzDitherMask, 0);
}

bool TopFeed(const DriverDevmode& job) {
    const bool roll = (job.dm.dmDefaultSource & kRollMediaBits) != 0;
    return roll && job.TopFeedOn == 1;
}

INT PrintedResolutionIndex(LONG index) {
    return index >= 1 && index <= kHighestPrintedIndex ? index : 0;
}

INT Copies(const DriverDevmode& job) {
    if (HostRasterises(job) || (job.PrintMode & kTzModeAutoConnect) != 0) {
        return kMinCopies;
    }
    if (job.dm.dmCopies < kMinCopies) {
        return kMinCopies;
    }
    return job.dm.dmCopies > kMaxCopies ? kMaxCopies : job.dm.dmCopies;
}

// Tenths and hundredths of the DEVMODE's values, in the commands' 32-bit arithmetic.
INT Times(DWORD value, DWORD factor) {
    return static_cast<INT>(value * factor);
}

void PutResolution(Sentence& out, const DriverDevmode& job) {
    const INT unit = job.CoordinateUnit == kTzUnit10 ? 1 : 0;
    const INT resolution = job.DeviceResolution;
    if (job.QrtEnabled != 0 && job.QrtTool != 0 && PlotterRasterises(job)) {
        out.Put("*CM6;*SC2,%l,,0,%l,1;", unit, resolution);
    } else if (HostRasterises(job)) {
        out.Put("*CM7;*SC2,,,,%l,1;", resolution);
        out.Put("*NS-1,,0;*LY0,2,,;");
    } else {
        out.Put("*CM1;*SC2,%l,,0,%l,1;", unit, resolution);
    }
}

// In raster mode the band walk mirrors the page itself.
void PutMirror(Sentence& out, const DriverDevmode& job) {
    if (job.MirrorOff != 0 || HostRasterises(job)) {
        out.Put("*MR2,%d;", 0);
        return;
    }
    const INT a = (job.Rotate & kRotateAxis0) != 0 ? 1 : 0;
    const INT b = (job.Rotate & kRotateAxis1) != 0 ? 1 : 0;
    if (a == b) {
        out.Put("*MR2,%d;", a);
    } else {
        out.Put("*MR0,%d;*MR1,%d;", a, b);
    }
}

// On the host the densities are applied to the raster; the plotter gets full strength.
void PutDensities(Sentence& out, const DriverDevmode& job) {
    if (HostRasterises(job)) {
        out.Put("*MP0,0,100,100,100,100;");
    } else if (job.DensityC == 0 && job.DensityM == 0 && job.DensityY == 0) {
        out.Put("*MP0,0,,,,%d;", job.DensityK);
    } else {
        out.Put("*MP0,0,%d,%d,%d,%d;", job.DensityC, job.DensityM, job.DensityY, job.DensityK);
    }
}

} // namespace

TZ_EXPORT INT WINAPI xRtlMPMsentence(CHAR* buffer, INT capacity, const DEVMODEW* devmode) {
    const DriverDevmode* found = JobDevmode(devmode);
    if (found == nullptr) {
        return 0;
    }
    const DriverDevmode& job = *found;
    const bool colour = job.dm.dmColor == DMCOLOR_COLOR;
    Sentence out(buffer, capacity);
    if (job.QrtEnabled != 0 && PlotterRasterises(job)) {
        out.Put("QRT*");
    }
    out.Put("\aKesto_PM;*ID105;*TM1;");
    out.Put("*RM%l,%l;", colour ? 1 : 0, RenderMethod(job));
    if (TopFeed(job)) {
        out.Put("*SF%l;", Times(job.TopFeedLength, 100));
    } else {
        out.Put("*SF0;");
    }
    out.Put("*PR%l;", PrintedResolutionIndex(job.QltMode.resolutionIndex));
    PutResolution(out, job);
    if (colour) {
        out.Put(HostRasterises(job) ? "*CB1;" : "*CB2;");
    }
    out.Put("*ST,,1;");
    if (job.DryingOn == 1) {
        out.Put("*DT%l;", job.DryingTime);
    }
    out.Put("*DN%d;", job.UniDirectional == 0 ? 2 : 1);
    out.Put("*HM%l,1;", Map(kMarginModes, job.Margin.type, 0));
    PutMirror(out, job);
    out.Put("*RO0;");
    out.Put("*MG0;");
    out.Put("*RP0,%d;", Copies(job));
    out.Put("*IP%l,%l;", Map(kPassCodes, job.PassIndex, kUnknownPassCode), job.VariableDot + 1);
    out.Put("*EF%d;", job.Effect);
    out.Put("*PN-1,0,0;");
    out.Put("*TL%d;", job.LineQuality);
    out.Put("*SL%d;", Times(job.EffectiveScale, 10));
    PutDensities(out, job);
    return out.Finish();
}
