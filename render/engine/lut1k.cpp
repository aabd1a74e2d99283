// Generate1KLut: the 1K LUT of a device instance from its colour table block.
#include "render/engine/recipesetup.h"

#include "render/engine/colourrecipe.h"
#include "render/engine/colourblock.h"
#include "render/engine/curve5.h"
#include "render/engine/linearrecipe.h"

#include <algorithm>
#include <iterator>
#include <cstring>

namespace tzengine {
namespace {

constexpr int kPlanes = 4; // gray, red, green, blue
constexpr int kPoints = 5;
constexpr DWORD kNotCorrect = 3596;
constexpr int kMonoDensityByte = 536 + 4; // section 1, full-scale point of black
constexpr int kMonoDensityStep = 8;
constexpr int kVectorRecordsOffset = 288;
constexpr int kVectorRecordBytes = 48;
constexpr int kVectorCurvesOffset = 8;
constexpr int kIdentity[kPoints] = {0, 64, 128, 192, 255};

using Points = int32_t[kPlanes][kPoints];

bool HostRasterises(const DriverDevmode& job) {
    return (job.PrintMode & kTzProcessMask) == kTzProcessHost;
}

bool ColourJob(const DriverDevmode& job) {
    return job.dm.dmColor == DMCOLOR_COLOR;
}

void Identity(uint8_t* tables[kPlanes]) {
    for (int p = 0; p < kPlanes; ++p) {
        for (int i = 0; i < kLutEntries; ++i) {
            tables[p][i] = static_cast<uint8_t>(i);
        }
    }
}

// The header words that choose the section or record feeding the LUT.
void ChooseCurves(uint8_t* copy, const DriverDevmode& job) {
    // These words go into the working copy only, where PlanePoints reads them back to pick the
    // curves; the recipe has been filled before and does not receive them.
    const DWORD dither = job.ColorSetting & kTzDitherMask;
    SetTableVersion(copy, GetTableVersion(copy));
    SetInkCurveSet(copy, !ColourJob(job)                                            ? 1
                         : dither == kTzRandomDither || dither == kTzDiffusionPhoto ? 2
                                                                                    : 3);
    SetHalftoneMethod(copy, dither == kTzRandomDither                                    ? 3
                            : dither == kTzDiffusionPhoto || dither == kTzDiffusionLines ? 10
                                                                                         : 1);
}

// The recipe's own changes: the monochrome density and the linear recipe "Not Correct".
void AdjustRecipe(uint8_t* recipe, DWORD recipeSize, const DriverDevmode& job) {
    const DWORD stored = kRecipeSectionsOffset + kRecipeStoredSections * kRecipeSectionBytes;
    // All stored sections must fit in the buffer, since the edits below write at fixed offsets
    // inside them.
    if (GetTableVersion(recipe) != kRasterBlockVersion || recipeSize < stored) {
        return;
    }
    if (!ColourJob(job) && (job.ColorSetting & kTzGrayMask) == kTzMonochrome &&
        job.QltMode.resolutionIndex != 0) {
        // Each density step moves the full-scale point by 8: a point of 200 with density 3 becomes
        // 224, while 240 would reach 264 and is held at 255.
        const int full = recipe[kMonoDensityByte] + kMonoDensityStep * job.MonoDensity;
        recipe[kMonoDensityByte] = static_cast<uint8_t>(std::clamp(full, 0, 255));
    }
    // Has to follow the density change, because LineariseSection takes the slope of the black line
    // from its full-scale point: 224 gives the points 56, 112, 168, 224.
    if (job.Recipe.id == kNotCorrect) {
        for (int k = 0; k < kRecipeStoredSections; ++k) {
            LineariseSection(recipe + kRecipeSectionsOffset + k * kRecipeSectionBytes);
        }
    }
}

// Control points of the four planes; all 0 when the block holds no curves for the choice.
void PlanePoints(const uint8_t* copy, DWORD size, Points points) {
    // The array parameter is really a pointer, so the size comes from the type. A block too short
    // for its curves leaves these zeros in place.
    std::memset(points, 0, sizeof(Points));
    const int version = GetTableVersion(copy);
    const int set = GetInkCurveSet(copy);
    const int methodClass = MethodClass(GetHalftoneMethod(copy));
    if (version == 0) {
        for (int p = 0; p < kPlanes; ++p) {
            std::copy(std::begin(kIdentity), std::end(kIdentity), points[p]);
        }
    } else if (version == kVectorBlockVersion) {
        // Ink-curve set 3 uses records 2 and 3, the other sets 0 and 1; the odd record of each
        // pair is for diffusion. Record 3 has its curves at 288 + 3 * 48 + 8 = 440, so the block
        // needs at least 460 bytes.
        const int record = set == 3 ? (methodClass == kMethodClassDiffusion ? 3 : 2)
                                    : (methodClass == kMethodClassDiffusion ? 1 : 0);
        const DWORD curves =
            kVectorRecordsOffset + record * kVectorRecordBytes + kVectorCurvesOffset;
        if (curves + kPlanes * kPoints <= size) {
            for (int p = 0; p < kPlanes; ++p) {
                for (int j = 0; j < kPoints; ++j) {
                    points[p][j] = copy[curves + p * kPoints + j];
                }
            }
        }
    } else if (version == kRasterBlockVersion) {
        // The section maps density to ink; the plane maps channel value to channel value.
        const int section = SectionIndex(set, methodClass);
        const DWORD first = kRecipeSectionsOffset + section * kRecipeSectionBytes;
        // A negative section makes the unsigned offset above meaningless, so the sign is tested
        // before the bound.
        if (section >= 0 && first + kPlanes * kPoints <= size) {
            for (int p = 0; p < kPlanes; ++p) {
                for (int j = 0; j < kPoints; ++j) {
                    // Both axes are reversed, as a high channel value means low density and little
                    // ink. Section bytes 0, 40, 90, 160, 230 become the plane points 25, 95, 165,
                    // 215, 255.
                    points[p][j] = 255 - copy[first + p * kPoints + (kPoints - 1 - j)];
                }
            }
        }
    }
}

void ExpandPlane(const int32_t points[kPoints], uint8_t plane[kLutEntries]) {
    uint16_t table[kLutEntries];
    ExpandCurve5(points, kLutEntries - 1, 255, table);
    plane[0] = static_cast<uint8_t>(table[0]);
    for (int i = 1; i < kLutEntries; ++i) {
        // The running maximum keeps the plane from ever falling, so 200, 198, 203 becomes 200,
        // 200, 203.
        plane[i] = std::max(static_cast<uint8_t>(table[i]), plane[i - 1]);
    }
    // White input stays white whatever the last control point says.
    plane[kLutEntries - 1] = 255;
}

} // namespace

int Generate1KLut(const DriverDevmode* job, WORD deviceResolution, uint8_t gray[kLutEntries],
                  uint8_t red[kLutEntries], uint8_t green[kLutEntries], uint8_t blue[kLutEntries],
                  uint8_t* recipe, DWORD recipeSize, const ColourTableAccess& access,
                  UINT* damagedBlock) {
    uint8_t* tables[kPlanes] = {gray, red, green, blue};
    // Filled before the first exit, so the caller holds usable tables on every return, including
    // the failures.
    Identity(tables);
    LutRef ref{};
    if (job == nullptr || job->Recipe.correction == 0 ||
        access.lookUp(&job->dm, deviceResolution, &ref) == 0) {
        return 1;
    }
    DWORD available = 0;
    const void* block = access.block(ref.resourceId, &available);
    // The last test also keeps the unsigned subtraction of kBlockBytesNotCopied below from
    // wrapping to a huge length.
    if (block == nullptr || available < ref.size || ref.size <= kBlockBytesNotCopied) {
        if (damagedBlock != nullptr) {
            *damagedBlock = ref.resourceId;
        }
        return 0;
    }
    // ChooseCurves writes into the header, and the block from the data module is const, so the
    // work is done on a copy.
    auto* copy = static_cast<uint8_t*>(GlobalAlloc(GPTR, ref.size));
    if (copy == nullptr) {
        return 0;
    }
    std::memcpy(copy, block, ref.size);

    if (HostRasterises(*job) && recipe != nullptr) {
        // Copied ahead of ChooseCurves, so the recipe keeps the block's own header words. The
        // smaller of the two sizes prevents writing past the caller's buffer, and the block's last
        // kBlockBytesNotCopied bytes are left out.
        std::memcpy(recipe, copy, std::min(ref.size - kBlockBytesNotCopied, recipeSize));
        AdjustRecipe(recipe, recipeSize, *job);
    }

    ChooseCurves(copy, *job);
    Points points;
    // The points are all that is needed from the copy, which is why it can be freed before the
    // planes are expanded.
    PlanePoints(copy, ref.size, points);
    GlobalFree(copy);

    uint8_t planes[kPlanes][kLutEntries];
    for (int p = 0; p < kPlanes; ++p) {
        ExpandPlane(points[p], planes[p]);
    }
    std::memcpy(gray, planes[0], kLutEntries);
    const bool colour = ColourJob(*job);
    for (int p = 1; p < kPlanes; ++p) {
        // A job without colour puts the gray curve in all three channels, so equal inputs stay
        // equal.
        std::memcpy(tables[p], planes[colour ? p : 0], kLutEntries);
    }
    return 1;
}

} // namespace tzengine
