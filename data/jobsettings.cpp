/*
 * Copies the settings a job needs out of the driver's DEVMODE into a plain JobSettings.
 * ReadJobSettings first checks that the record declares both its parts long enough, then takes
 * three public fields by name and the rest through Read at fixed byte offsets. Those offsets count
 * from the start of the whole record, so they hold only while the public part is 220 bytes long.
 */
#include "jobsettings.h"

#include <cstddef>
#include <cstring>

namespace tz455dat {
namespace {

// The driver's DEVMODE: the public part, then the private part; offsets from the start.
constexpr WORD kPublicSize = 220;
constexpr WORD kPrivateSize = 22964;

// The first private field, directly behind the public part: its offset equals kPublicSize.
constexpr std::size_t kPrintMode = 220;
constexpr std::size_t kColorSetting = 224;
constexpr std::size_t kPaperTypeId = 228;
constexpr std::size_t kDryingOn = 368;
constexpr std::size_t kDryingTime = 372;
// 144 is the offset of type within a MarginRec, here one starting at 376, which makes 520.
constexpr std::size_t kMarginType = 376 + 144;
constexpr std::size_t kResolutionIndex = 528;
constexpr std::size_t kDeviceResolution = 672;
constexpr std::size_t kCoordinateUnit = 684;
constexpr std::size_t kMirrorOff = 736;
constexpr std::size_t kRecipeId = 740;
constexpr std::size_t kDensityK = 900;
constexpr std::size_t kDensityC = 902;
constexpr std::size_t kDensityM = 904;
constexpr std::size_t kDensityY = 906;
constexpr std::size_t kRotate = 916;
constexpr std::size_t kEffectiveScale = 940;
constexpr std::size_t kPassIndex = 944;
constexpr std::size_t kUniDirectional = 948;
constexpr std::size_t kTopFeedOn = 952;
constexpr std::size_t kTopFeedLength = 956;
constexpr std::size_t kVariableDot = 23166;
constexpr std::size_t kLineQuality = 23168;
constexpr std::size_t kQrtEnabled = 23172;
constexpr std::size_t kQrtTool = 23176;
constexpr std::size_t kEffect = 23180;
// kEffect is the highest offset, so this one check covers the whole list: 23180 + 2 = 23182,
// within 220 + 22964 = 23184. A field added further on has to take its place here.
static_assert(kEffect + sizeof(SHORT) <= std::size_t{kPublicSize} + kPrivateSize);

// The number of bytes copied follows from the type of the destination field, so changing a type in
// JobSettings also changes what is read from the record. memcpy makes the read independent of the
// alignment of the offset.
template <class T>
void Read(const BYTE* record, std::size_t offset, T& field) {
    std::memcpy(&field, record + offset, sizeof field);
}

} // namespace

bool ReadJobSettings(const DEVMODEW* devmode, JobSettings* settings) {
    // The sizes are the ones the record states about itself, and they must be checked before any
    // offset is used. On failure settings keeps its former contents.
    if (devmode == nullptr || settings == nullptr || devmode->dmSize < kPublicSize ||
        devmode->dmDriverExtra < kPrivateSize) {
        return false;
    }
    JobSettings& job = *settings;
    job.copies = devmode->dmCopies;
    job.defaultSource = devmode->dmDefaultSource;
    job.color = devmode->dmColor;
    const BYTE* record = reinterpret_cast<const BYTE*>(devmode);
    Read(record, kPrintMode, job.printMode);
    Read(record, kColorSetting, job.colorSetting);
    Read(record, kPaperTypeId, job.paperTypeId);
    Read(record, kDryingOn, job.dryingOn);
    Read(record, kDryingTime, job.dryingTime);
    Read(record, kMarginType, job.marginType);
    Read(record, kResolutionIndex, job.resolutionIndex);
    Read(record, kDeviceResolution, job.deviceResolution);
    Read(record, kCoordinateUnit, job.coordinateUnit);
    Read(record, kMirrorOff, job.mirrorOff);
    Read(record, kRecipeId, job.recipeId);
    Read(record, kDensityK, job.densityK);
    Read(record, kDensityC, job.densityC);
    Read(record, kDensityM, job.densityM);
    Read(record, kDensityY, job.densityY);
    Read(record, kRotate, job.rotate);
    Read(record, kEffectiveScale, job.effectiveScale);
    Read(record, kPassIndex, job.passIndex);
    Read(record, kUniDirectional, job.uniDirectional);
    Read(record, kTopFeedOn, job.topFeedOn);
    Read(record, kTopFeedLength, job.topFeedLength);
    Read(record, kVariableDot, job.variableDot);
    Read(record, kLineQuality, job.lineQuality);
    Read(record, kQrtEnabled, job.qrtEnabled);
    Read(record, kQrtTool, job.qrtTool);
    Read(record, kEffect, job.effect);
    return true;
}

} // namespace tz455dat
