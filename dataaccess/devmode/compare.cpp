/*
 * Tells whether two driver DEVMODEs agree on a fixed set of private settings. The paper type,
 * margin, recipe and quality records count through one key each, and public members such as the
 * paper size are not looked at, so 1 does not mean identical bytes. A null on either side gives 0,
 * even when both are null.
 */
#include "tzdataaccess/devmode.h"

namespace tzaccess {
namespace {

// Flags stored as 1 and 2 both mean on and so compare equal.
bool Truth(DWORD value) {
    return value != 0;
}

} // namespace

INT CompareDevmodes(const DriverDevmode* a, const DriverDevmode* b) {
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    const bool same = a->PrintMode == b->PrintMode && a->ColorSetting == b->ColorSetting &&
                      a->PaperType.id == b->PaperType.id && a->Margin.id == b->Margin.id &&
                      a->MinimizeMargin == b->MinimizeMargin &&
                      a->QltMode.resolutionIndex == b->QltMode.resolutionIndex &&
                      a->DataResolutionStep == b->DataResolutionStep &&
                      a->CoordinateUnit == b->CoordinateUnit &&
                      Truth(a->MirrorOff) == Truth(b->MirrorOff) && a->ScaleMode == b->ScaleMode &&
                      a->ScaleRatio == b->ScaleRatio && a->FitPaper == b->FitPaper &&
                      a->EffectiveScale == b->EffectiveScale && a->Recipe.id == b->Recipe.id &&
                      Truth(a->GammaOn) == Truth(b->GammaOn) && a->Gamma == b->Gamma &&
                      a->Rotate == b->Rotate && a->AutoConnectGap == b->AutoConnectGap;
    return same ? 1 : 0;
}

} // namespace tzaccess
