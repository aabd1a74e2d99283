/*
 * Maps a resolution index to its class and fetches data module records by key, so that callers get
 * a usable record even when the search fails.
 */
#include "quality.h"

#include "tzdataaccess/client.h"

namespace tzaccess {

SHORT ResolutionClass(LONG resolution_index) {
    if (resolution_index >= 4 && resolution_index <= 7) {
        return 720;
    }
    if (resolution_index >= 8 && resolution_index <= 11) {
        return 1440;
    }
    return 360;
}

QltModeRec QualityRecord(LONG resolution_index) {
    QltModeRec record{};
    if (!QltModeSearch(resolution_index, &record)) {
        // Cleared again, so that nothing a failed search may have written stays beside the key.
        record = QltModeRec{};
        record.resolutionIndex = resolution_index;
    }
    return record;
}

CCRmRec RecipeRecord(DWORD id) {
    CCRmRec record{};
    if (!CCRmSearch(id, &record)) {
        record = CCRmRec{};
        record.id = id;
    }
    return record;
}

} // namespace tzaccess
