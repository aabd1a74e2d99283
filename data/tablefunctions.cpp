// The table functions: printer information, the two resolution lists, and Query/Enum/Search
// of every table.
#include <windows.h>

#include "tables.h"
#include "tz455dat.h"
#include "tzwide.h"

#include <algorithm>
#include <iterator>

using namespace tz455dat;

namespace {

constexpr WCHAR kModelName[] = TZW("TZ-455Pro");
// The size counts the terminating zero, so the name itself may have at most kTzNameLength - 1
// characters.
static_assert(std::size(kModelName) <= kTzNameLength);

// A null buffer or a zero capacity asks for the count, and a buffer that is too small gets nothing
// rather than part of the list. For a list of three, capacity 0 returns 3, capacity 2 returns 0,
// and capacity 3 copies all and returns 3.
template <std::size_t N>
INT CopyResolutions(const WORD (&list)[N], WORD* entries, INT capacity) {
    constexpr INT count = static_cast<INT>(N);
    if (entries == nullptr || capacity == 0) {
        return count;
    }
    // With a buffer given, a negative capacity ends here too; only zero counts as a size query.
    if (capacity < count) {
        return 0;
    }
    std::copy(std::begin(list), std::end(list), entries);
    return count;
}

} // namespace

TZ_EXPORT INT WINAPI xRtlPrinterInfo(PrinterInfoRec* info) {
    if (info == nullptr) {
        return 0;
    }
    *info = {};
    info->version = kVersion;
    // The terminator is copied with the name; what follows it stays zero from the clearing above.
    std::copy(std::begin(kModelName), std::end(kModelName), info->modelName);
    info->capabilities = kCapabilities;
    info->maxCopies = kMaxCopies;
    info->maxPaperWidth = kMaxPaperWidth;
    info->maxPaperLength = kMaxPaperLength;
    info->minPaperWidth = kMinPaperWidth;
    info->minPaperLength = kMinPaperLength;
    std::copy(std::begin(kAboutTextIds), std::end(kAboutTextIds), info->aboutTextIds);
    return 1;
}

TZ_EXPORT INT WINAPI xRtlGdiDPIEnum(WORD* entries, INT capacity) {
    return CopyResolutions(kGdiResolutions, entries, capacity);
}

TZ_EXPORT INT WINAPI xRtlDevDPIEnum(WORD* entries, INT capacity) {
    return CopyResolutions(kDeviceResolutions, entries, capacity);
}

TZ_EXPORT INT WINAPI xRtlQltModeQuery(void) {
    return QueryRows<QualityModes>();
}

// Rows count from 1. A negative row gives the default record; 0 or a row past the count gives 0.
TZ_EXPORT INT WINAPI xRtlQltModeEnum(LONG row, QltModeRec* record) {
    return EnumRow<QualityModes>(row, record);
}

// The key is the resolution index stored in the row, not the row's position.
TZ_EXPORT INT WINAPI xRtlQltModeSearch(LONG resolutionIndex, QltModeRec* record) {
    return SearchRow<QualityModes>(resolutionIndex, record);
}

TZ_EXPORT INT WINAPI xRtlMediaQuery(void) {
    return QueryRows<Media>();
}

TZ_EXPORT INT WINAPI xRtlMediaEnum(LONG row, MediaRec* record) {
    return EnumRow<Media>(row, record);
}

// Bits of kMediaSearchIgnored in mediaCode do not affect the match, and the record returns the
// table's own code.
TZ_EXPORT INT WINAPI xRtlMediaSearch(WORD mediaCode, MediaRec* record) {
    return SearchRow<Media>(mediaCode, record);
}

TZ_EXPORT INT WINAPI xRtlPtypeQuery(void) {
    return QueryRows<PaperTypes>();
}

TZ_EXPORT INT WINAPI xRtlPtypeEnum(LONG row, PtypeRec* record) {
    return EnumRow<PaperTypes>(row, record);
}

TZ_EXPORT INT WINAPI xRtlPtypeSearch(DWORD id, PtypeRec* record) {
    return SearchRow<PaperTypes>(id, record);
}

TZ_EXPORT INT WINAPI xRtlMarginQuery(void) {
    return QueryRows<Margins>();
}

TZ_EXPORT INT WINAPI xRtlMarginEnum(LONG row, MarginRec* record) {
    return EnumRow<Margins>(row, record);
}

TZ_EXPORT INT WINAPI xRtlMarginSearch(DWORD id, MarginRec* record) {
    return SearchRow<Margins>(id, record);
}

TZ_EXPORT INT WINAPI xRtlPaperQuery(void) {
    return QueryRows<Papers>();
}

// Clear the record before the call: a row without a known placement does not assign that field.
TZ_EXPORT INT WINAPI xRtlPaperEnum(LONG row, PaperRec* record) {
    return EnumRow<Papers>(row, record);
}

TZ_EXPORT INT WINAPI xRtlCCRmQuery(void) {
    return QueryRows<Recipes>();
}

TZ_EXPORT INT WINAPI xRtlCCRmEnum(LONG row, CCRmRec* record) {
    return EnumRow<Recipes>(row, record);
}

TZ_EXPORT INT WINAPI xRtlCCRmSearch(DWORD id, CCRmRec* record) {
    return SearchRow<Recipes>(id, record);
}
