// The colour table block of a job: by paper type, who rasterises, resolution index and recipe.
#include <windows.h>

#include "jobdevmode.h"
#include "tables.h"
#include "tz455dat.h"

#include <algorithm>
#include <iterator>

using namespace tz455dat;

namespace {

constexpr DWORD kRasterBlockSize = 2216;
constexpr DWORD kVectorBlockSize = 576;
constexpr DWORD kBlockEntries = 256;

// The raster column of a resolution index, or -1 for an index without blocks.
int RasterColumn(LONG resolutionIndex, DWORD recipeId) {
    // This bound also protects the vector table, which the caller indexes with the same resolution
    // index.
    if (resolutionIndex < 0 || resolutionIndex >= kResolutionIndices) {
        return -1;
    }
    // The recipe matters only for the listed pairs: index 8 with recipe 3597 gives column 13,
    // while index 8 with 3595 stays at column 8.
    for (const RecipeColumn& special : kRecipeColumns) {
        if (special.resolutionIndex == resolutionIndex && special.recipeId == recipeId) {
            return special.column;
        }
    }
    return resolutionIndex;
}

bool IsDeviceResolution(WORD resolution) {
    return std::find(std::begin(kDeviceResolutions), std::end(kDeviceResolutions), resolution) !=
           std::end(kDeviceResolutions);
}

} // namespace

TZ_EXPORT INT WINAPI xRtlLookUpTblSearch(const DEVMODEW* devmode, WORD deviceResolution,
                                         LutRef* ref) {
    const DriverDevmode* job = JobDevmode(devmode);
    // The device resolution only admits or refuses the call; it plays no part in choosing the
    // block. On failure ref is left unwritten.
    if (ref == nullptr || job == nullptr || !IsDeviceResolution(deviceResolution)) {
        return 0;
    }
    const LONG index = job->QltMode.resolutionIndex;
    const int found = FindRow<PaperTypes>(job->PaperType.id);
    const int column = RasterColumn(index, job->Recipe.id);
    if (found < 0 || column < 0) {
        return 0;
    }
    const PaperTypeRow& paperType = kPaperTypes[found];
    // The raster side uses the recipe's column, the vector side the plain index. For paper type
    // 1286, index 8 and recipe 3597, that is block 3448 + 13 = 3461 for the host, or 3465 + 8 =
    // 3473 otherwise.
    if (HostRasterises(*job)) {
        *ref = {paperType.raster[column], kRasterBlockSize, kBlockEntries, 0};
    } else {
        *ref = {paperType.vector[index], kVectorBlockSize, kBlockEntries, 0};
    }
    return 1;
}
