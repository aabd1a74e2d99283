// The point records of a path in order, as the path and glyph outline writers walk them.
#pragma once

#include <windows.h>
#include <winddi.h>

namespace tzvector {

// Calls visit(record, more) for every record of the path that holds points.
template <typename Visit>
void EachRecord(PATHOBJ* path, Visit visit) {
    PATHOBJ_vEnumStart(path);
    BOOL more = TRUE;
    while (more) {
        PATHDATA record = {};
        more = PATHOBJ_bEnum(path, &record);
        if (record.count != 0 && record.pptfx != nullptr) {
            visit(record, more != FALSE);
        }
    }
}

} // namespace tzvector
