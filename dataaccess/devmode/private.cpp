/*
 * Completes the private part of a DEVMODE, preferring the incoming record, then the stored one,
 * then a default. The paper type, quality, recipe and margin records are not copied from either
 * source: only a key is taken, and the data module supplies the contents. The order of the steps
 * in TakePrivatePart matters, since the device resolution may depend on the quality record chosen
 * before it, and the margin needs the paper source already set in the public part.
 */
#include "private.h"

#include "fields.h"
#include "quality.h"
#include "registered.h"
#include "tzdataaccess/client.h"

namespace tzaccess {
namespace {

constexpr DWORD kMinimisedMargin = 270;
constexpr LONG kDefaultRow = -1; // Enum's row for the table's default

// A record field holds the data module's record for the key found in `in`, else for the
// key found in `stored`, else the data module's default record.
template <typename Record, typename Key>
void TakeRecord(Record& out, const DriverDevmode* in, const DriverDevmode* stored,
                Key (*key)(const DriverDevmode&), INT (*search)(Key, Record*),
                INT (*enumerate)(LONG, Record*)) {
    // A key the search does not find counts like a missing record and passes the choice on to the
    // next source.
    if (in != nullptr && search(key(*in), &out)) {
        return;
    }
    if (stored != nullptr && search(key(*stored), &out)) {
        return;
    }
    if (!enumerate(kDefaultRow, &out)) {
        out = Record{};
    }
}

DWORD PaperTypeKey(const DriverDevmode& devmode) {
    return devmode.PaperType.id;
}
LONG QualityKey(const DriverDevmode& devmode) {
    return devmode.QltMode.resolutionIndex;
}
DWORD RecipeKey(const DriverDevmode& devmode) {
    return devmode.Recipe.id;
}

// A bit test: source 2 suits a mask of 6 but not one of 4, and source 0 suits no set.
bool Suits(const MarginRec& margin, short source) {
    return (margin.mediaMask & static_cast<WORD>(source)) != 0;
}

bool MarginFrom(const DriverDevmode* devmode, short source, MarginRec& margin) {
    if (devmode == nullptr) {
        return false;
    }
    // Only the value 1 replaces the margin id, and the flag is read from the same record as the
    // id, not from the merged output.
    const DWORD id = devmode->MinimizeMargin == 1 ? kMinimisedMargin : devmode->Margin.id;
    // The local copy leaves margin untouched when a set is found but does not suit the source.
    MarginRec found{};
    if (!MarginSearch(id, &found) || !Suits(found, source)) {
        return false;
    }
    margin = found;
    return true;
}

// The default margin set, or when it does not suit the source the first set that does and
// is of the same margin type.
void DefaultMargin(short source, MarginRec& margin) {
    if (!MarginEnum(kDefaultRow, &margin)) {
        margin = MarginRec{};
        return;
    }
    if (Suits(margin, source)) {
        return;
    }
    MarginRec row{};
    // Rows count from 1 until MarginEnum returns 0; with no match the default set stays in place.
    for (LONG n = 1; MarginEnum(n, &row); ++n) {
        if (Suits(row, source) && row.type == margin.type) {
            margin = row;
            return;
        }
    }
}

void TakeMargin(DriverDevmode& out, const DriverDevmode* in, const DriverDevmode* stored) {
    const short source = out.dm.dmDefaultSource;
    if (!MarginFrom(in, source, out.Margin) && !MarginFrom(stored, source, out.Margin)) {
        DefaultMargin(source, out.Margin);
    }
}

bool IsDeviceResolution(SHORT value) {
    return value == 360 || value == 720 || value == 1440;
}

SHORT DeviceResolution(const DriverDevmode& out, const DriverDevmode* in,
                       const DriverDevmode* stored) {
    if (in != nullptr && IsDeviceResolution(in->DeviceResolution)) {
        return in->DeviceResolution;
    }
    if (stored != nullptr && IsDeviceResolution(stored->DeviceResolution)) {
        return stored->DeviceResolution;
    }
    // Reached when neither record holds 360, 720 or 1440; the quality record in out must be filled
    // by then.
    return ResolutionClass(out.QltMode.resolutionIndex);
}

// Bit 26 wins over bit 24, and bit 24 over bit 25.
DWORD CoordinateUnit(const PrinterInfoRec& info) {
    if ((info.capabilities & kTzCapUnit4) != 0) {
        return kTzUnit4;
    }
    if ((info.capabilities & kTzCapUnit10) != 0) {
        return kTzUnit10;
    }
    return kTzUnit8;
}

} // namespace

void TakePrivatePart(DriverDevmode& out, const DriverDevmode* in, const DriverDevmode* stored,
                     const PrinterInfoRec& info) {
    TakePlainSettings(out, in, stored);
    TakeRecord(out.PaperType, in, stored, PaperTypeKey, PtypeSearch, PtypeEnum);
    TakeRecord(out.QltMode, in, stored, QualityKey, QltModeSearch, QltModeEnum);
    TakeRecord(out.Recipe, in, stored, RecipeKey, CCRmSearch, CCRmEnum);
    TakeMargin(out, in, stored);
    out.DeviceResolution = DeviceResolution(out, in, stored);
    out.CoordinateUnit = CoordinateUnit(info);
    TakeRegisteredSettings(out, in, stored);
}

} // namespace tzaccess
