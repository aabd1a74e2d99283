#include "separation.h"

namespace tzengine {

Separation MakeSeparation(const TransferTables& t, int separationKind, bool neutralToBlack) {
    Separation s{};
    s.tables = &t;
    s.full = separationKind == 5;
    s.neutralToBlack = neutralToBlack;
    s.inks[kPlaneCyan] = {
        t.inkC, t.cyanNeutral, t.cyanRemoval, {nullptr, nullptr, t.cyanInBlue, t.cyanInGreen}};
    s.inks[kPlaneMagenta] = {t.inkM,
                             t.magentaNeutral,
                             t.magentaRemoval,
                             {nullptr, t.magentaInBlue, nullptr, t.magentaInRed}};
    s.inks[kPlaneYellow] = {t.inkY,
                            t.yellowNeutral,
                            t.yellowRemoval,
                            {nullptr, t.yellowInGreen, t.yellowInRed, nullptr}};
    return s;
}

} // namespace tzengine
