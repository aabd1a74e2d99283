// Builds without a rasteriser (the Windows lane's host DLL): paths are refused, so a drawing
// call that needs one fails instead of leaving its band blank.
#include "coverage.h"

namespace tzgdi {

bool FillCoverage(const Path&, FLONG, Coverage*) {
    return false;
}

bool StrokeCoverage(const Path&, const LINEATTRS&, const PenSpace&, Coverage*) {
    return false;
}

} // namespace tzgdi
