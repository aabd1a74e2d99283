/*
 * Fills the public fields of the DEVMODE being built, settling one field or group at a time so
 * that a bad value in one does not discard the others. A value from the incoming record has to be
 * declared in dmFields, while a stored value is judged by its content alone. Media codes are
 * confirmed through the data module, and the copy limit and default colour come from the printer's
 * record.
 */
#include "public.h"

#include "tzdataaccess/client.h"

#include <algorithm>

namespace tzaccess {
namespace {

// What the builder declares in dmFields; print quality and Y resolution are filled without
// being declared.
constexpr DWORD kBuiltFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH |
                               DM_SCALE | DM_COPIES | DM_DEFAULTSOURCE | DM_COLOR | DM_TTOPTION |
                               DM_FORMNAME | DM_ICMMETHOD | DM_ICMINTENT | DM_MEDIATYPE;

constexpr short kMaxScale = 400;
constexpr short kFullScale = 100;
constexpr WORD kKeptSourceBit = 0x200; // survives the rebuild of the source
constexpr short kRollSource = 0x120;
constexpr DWORD kDefaultMediaType = 261;

// False for a null record, so a caller may read the field straight after a true result.
bool Declares(const DEVMODEW* devmode, DWORD field) {
    return devmode != nullptr && (devmode->dmFields & field) != 0;
}

bool IsOrientation(short value) {
    return value == DMORIENT_PORTRAIT || value == DMORIENT_LANDSCAPE;
}

bool IsColour(short value) {
    return value == DMCOLOR_MONOCHROME || value == DMCOLOR_COLOR;
}

// A printer limit below 1 counts as 1: with maxCopies 0 a request for 5 gives 1, with maxCopies 99
// a request for 200 gives 99.
short Copies(short value, const PrinterInfoRec& info) {
    return value > 0 ? std::min<short>(value, std::max<short>(info.maxCopies, 1)) : 1;
}

// The media code of the source, and the kept bit of the value asked for; 0 when the data
// module has no such media.
short Source(short value) {
    MediaRec media{};
    if (!MediaSearch(static_cast<WORD>(value), &media)) {
        return 0;
    }
    return static_cast<short>(media.code | (value & kKeptSourceBit));
}

bool IsColourMatching(DWORD method) {
    return method == DMICMMETHOD_NONE || method == DMICMMETHOD_SYSTEM;
}

// The method decides for all three fields, so they come from one record and stay consistent.
// Intent and media type are taken along unchecked, even where dmFields does not declare them.
void TakeColourMatching(DEVMODEW& out, const DEVMODEW* in, const DEVMODEW* stored) {
    const DEVMODEW* from = Declares(in, DM_ICMMETHOD) && IsColourMatching(in->dmICMMethod) ? in
                           : stored != nullptr && IsColourMatching(stored->dmICMMethod)    ? stored
                                                                                        : nullptr;
    out.dmICMMethod = from != nullptr ? from->dmICMMethod : DMICMMETHOD_NONE;
    out.dmICMIntent = from != nullptr ? from->dmICMIntent : DMICM_CONTRAST;
    out.dmMediaType = from != nullptr ? from->dmMediaType : kDefaultMediaType;
}

} // namespace

void TakePublicPart(DriverDevmode& out, const DEVMODEW* in, const DEVMODEW* stored,
                    const PrinterInfoRec& info) {
    DEVMODEW& dm = out.dm;
    // Assigned, not merged, so the set does not depend on what the caller declared.
    dm.dmFields = kBuiltFields;
    dm.dmTTOption = DMTT_BITMAP;

    if (Declares(in, DM_ORIENTATION) && IsOrientation(in->dmOrientation)) {
        dm.dmOrientation = in->dmOrientation;
    } else if (stored != nullptr && IsOrientation(stored->dmOrientation)) {
        dm.dmOrientation = stored->dmOrientation;
    } else {
        dm.dmOrientation = DMORIENT_PORTRAIT;
    }

    if (Declares(in, DM_COLOR) && IsColour(in->dmColor)) {
        dm.dmColor = in->dmColor;
    } else if (stored != nullptr && IsColour(stored->dmColor)) {
        dm.dmColor = stored->dmColor;
    } else {
        dm.dmColor = (info.capabilities & kTzCapColour) != 0 ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    }

    // The stored scale is not consulted: 400 is kept, but 401 or an undeclared scale gives 100.
    const bool scale = Declares(in, DM_SCALE) && in->dmScale >= 1 && in->dmScale <= kMaxScale;
    dm.dmScale = scale ? in->dmScale : kFullScale;

    // A declared count is clamped, not rejected, so a declared 0 gives 1 without a look at the
    // stored count.
    if (Declares(in, DM_COPIES)) {
        dm.dmCopies = Copies(in->dmCopies, info);
    } else {
        dm.dmCopies = stored != nullptr ? Copies(stored->dmCopies, info) : 1;
    }

    // Here 0 means either undeclared or unknown to the data module; both lead on to the stored
    // source and then to the roll.
    short source = Declares(in, DM_DEFAULTSOURCE) ? Source(in->dmDefaultSource) : 0;
    if (source == 0 && stored != nullptr) {
        source = Source(stored->dmDefaultSource);
    }
    dm.dmDefaultSource = source != 0 ? source : kRollSource;

    TakeColourMatching(dm, in, stored);
}

} // namespace tzaccess
