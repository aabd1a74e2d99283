/*
 * Fills the plain private settings of a DEVMODE from a table that gives each field's place, size,
 * check and default. TakePlainSettings walks the table in runs, lets Accepts test a whole run
 * against the incoming and then the stored record, and copies it with Read and Write from the
 * first that passes, or writes the defaults. Values travel as LONGLONG, so one check signature
 * serves signed and unsigned fields. The order of the table matters, since only neighbouring rows
 * of one group form a run.
 */
#include "fields.h"

#include <cstring>
#include <iterator>
#include <type_traits>

namespace tzaccess {
namespace {

// Both bounds are inclusive. As template arguments they leave a plain function of one parameter,
// which is what Field::accepts can point to.
template <LONGLONG kLow, LONGLONG kHigh>
bool InRange(LONGLONG value) {
    return value >= kLow && value <= kHigh;
}

bool PrintModeAccepts(LONGLONG value) {
    return IsValidPrintMode(static_cast<DWORD>(value));
}
bool ColorSettingAccepts(LONGLONG value) {
    return IsValidColorSetting(static_cast<DWORD>(value));
}

// Fields of one nonzero group are valid only together and fall back together.
enum Group : BYTE { kAlone, kDrying, kColourBlock };

// Describes one member by its raw position, so that one loop can handle members of different
// types. The fallback is written without a check, so it must itself be a valid value.
struct Field {
    WORD offset;
    BYTE size;
    bool isSigned;
    bool (*accepts)(LONGLONG value); // null: any value
    LONGLONG fallback;
    Group group;
};

// Size and signedness come from the member's declared type, so a row follows a change of type by
// itself; the type must be 1, 2 or 4 bytes wide for Read and Write.
template <typename T>
constexpr Field MakeField(size_t offset, bool (*accepts)(LONGLONG), LONGLONG fallback,
                          Group group) {
    return {static_cast<WORD>(offset), sizeof(T), std::is_signed_v<T>, accepts, fallback, group};
}

// The variadic part is needed because the preprocessor splits InRange<1, 300> at its comma;
// __VA_ARGS__ puts the pieces back together.
#define TZ_FIELD(name, ...)                                                                        \
    MakeField<decltype(DriverDevmode::name)>(offsetof(DriverDevmode, name), __VA_ARGS__)

constexpr bool (*kAny)(LONGLONG) = nullptr;

// clang-format off
constexpr Field kFields[] = {
    TZ_FIELD(PrintMode,          PrintModeAccepts,    0x242, kAlone),
    TZ_FIELD(ColorSetting,       ColorSettingAccepts, 0x202, kAlone),
    TZ_FIELD(DryingOn,           kAny,                0,     kDrying),
    TZ_FIELD(DryingTime,         InRange<1, 300>,     30,    kDrying),
    TZ_FIELD(MinimizeMargin,     kAny,                0,     kAlone),
    TZ_FIELD(DataResolutionStep, InRange<0, 8>,       7,     kAlone),
    TZ_FIELD(MirrorOff,          kAny,                1,     kAlone),
    TZ_FIELD(GammaOn,            kAny,                0,     kColourBlock),
    TZ_FIELD(Gamma,              InRange<1, 22>,      10,    kColourBlock),
    TZ_FIELD(Brightness,         InRange<-50, 50>,    0,     kColourBlock),
    TZ_FIELD(Saturation,         InRange<-50, 50>,    0,     kColourBlock),
    TZ_FIELD(Contrast,           InRange<-50, 50>,    0,     kColourBlock),
    TZ_FIELD(BalanceR,           InRange<-50, 50>,    0,     kColourBlock),
    TZ_FIELD(BalanceG,           InRange<-50, 50>,    0,     kColourBlock),
    TZ_FIELD(BalanceB,           InRange<-50, 50>,    0,     kColourBlock),
    TZ_FIELD(DensityK,           kAny,                70,    kColourBlock),
    TZ_FIELD(DensityC,           kAny,                60,    kColourBlock),
    TZ_FIELD(DensityM,           kAny,                60,    kColourBlock),
    TZ_FIELD(DensityY,           kAny,                60,    kColourBlock),
    TZ_FIELD(MonoDensity,        kAny,                0,     kColourBlock),
    TZ_FIELD(Threshold,          kAny,                255,   kColourBlock),
    TZ_FIELD(AdjustMode,         kAny,                1,     kColourBlock),
    TZ_FIELD(Rotate,             InRange<0, 1>,       0,     kAlone),
    TZ_FIELD(AutoConnectGap,     InRange<0, 100>,     0,     kAlone),
    TZ_FIELD(ScaleMode,          InRange<0, 2>,       0,     kAlone),
    TZ_FIELD(ScaleRatio,         InRange<25, 400>,    100,   kAlone),
    TZ_FIELD(FitPaper,           InRange<256, 456>,   258,   kAlone),
    TZ_FIELD(EffectiveScale,     InRange<25, 400>,    100,   kAlone),
    TZ_FIELD(PassIndex,          InRange<0, 3>,       0,     kAlone),
    TZ_FIELD(UniDirectional,     InRange<0, 1>,       0,     kAlone),
    TZ_FIELD(TopFeedOn,          kAny,                0,     kAlone),
    TZ_FIELD(TopFeedLength,      kAny,                10,    kAlone),
    TZ_FIELD(AdjustDensity,      kAny,                0,     kAlone),
    TZ_FIELD(UiFlags,            kAny,                0,     kAlone),
    TZ_FIELD(VariableDot,        kAny,                0,     kAlone),
    TZ_FIELD(LineQuality,        kAny,                1,     kAlone),
    TZ_FIELD(QrtEnabled,         kAny,                0,     kAlone),
    TZ_FIELD(QrtTool,            kAny,                0,     kAlone),
    TZ_FIELD(Effect,             kAny,                0,     kAlone),
};
// clang-format on

#undef TZ_FIELD

// The sign matters to the range checks: the two bytes 0xFFCE read as -50 in a signed field, which
// InRange<-50, 50> accepts, but as 65486 in an unsigned one. One-byte fields are read as unsigned.
LONGLONG Read(const DriverDevmode& devmode, const Field& field) {
    const BYTE* at = reinterpret_cast<const BYTE*>(&devmode) + field.offset;
    switch (field.size) {
    case 1:
        return *at;
    case 2: {
        WORD value;
        std::memcpy(&value, at, sizeof value);
        return field.isSigned ? static_cast<SHORT>(value) : value;
    }
    default: {
        DWORD value;
        std::memcpy(&value, at, sizeof value);
        return field.isSigned ? static_cast<LONG>(value) : value;
    }
    }
}

// Keeps the low bytes of the value, so -50 becomes 0xFFFFFFCE and a two-byte field receives
// 0xFFCE.
void Write(DriverDevmode& devmode, const Field& field, LONGLONG value) {
    BYTE* at = reinterpret_cast<BYTE*>(&devmode) + field.offset;
    const DWORD bits = static_cast<DWORD>(value);
    std::memcpy(at, &bits, field.size); // little-endian: the low bytes come first
}

// A row without a check passes for any non-null source, so a run fails only when the record is
// missing or a checked field is out of range.
bool Accepts(const DriverDevmode* source, const Field* first, const Field* last) {
    if (source == nullptr) {
        return false;
    }
    for (const Field* field = first; field != last; ++field) {
        if (field->accepts != nullptr && !field->accepts(Read(*source, *field))) {
            return false;
        }
    }
    return true;
}

} // namespace

// Each masked part must hold one of its two accepted patterns; the limit also rejects large values
// whose masked parts would pass.
bool IsValidPrintMode(DWORD value) {
    const DWORD process = value & kTzProcessMask;
    const DWORD variant = value & kTzVectorVariantMask;
    const DWORD subVariant = value & kTzVectorSubVariantMask;
    return value < kTzPrintModeLimit &&
           (process == kTzProcessHost || process == kTzProcessPlotter) &&
           (variant == kTzVectorVariant || variant == kTzVectorVariantAccepted) &&
           (subVariant == kTzVectorSubVariant || subVariant == kTzVectorSubVariantAccepted);
}

// One valid side, colour or mono, is enough, whereas the dither part must be one of the four
// patterns in either case.
bool IsValidColorSetting(DWORD value) {
    const DWORD surface = value & kTzColorSettingSurfaceMask;
    const DWORD gray = value & kTzGrayMask;
    const DWORD dither = value & kTzDitherMask;
    const bool colour = surface == kTzColorSetting8Bit || surface == kTzColorSetting24Bit;
    const bool mono = gray == kTzMonochrome || gray == kTzGrayscale;
    return value < kTzColorSettingLimit && (colour || mono) &&
           (dither == kTzPatternDither || dither == kTzRandomDither ||
            dither == kTzDiffusionPhoto || dither == kTzDiffusionLines);
}

void TakePlainSettings(DriverDevmode& out, const DriverDevmode* in, const DriverDevmode* stored) {
    const Field* const end = kFields + std::size(kFields);
    for (const Field* first = kFields; first != end;) {
        const Field* last = first + 1;
        // A kAlone field stays a run of one, even beside other kAlone rows.
        while (last != end && first->group != kAlone && last->group == first->group) {
            ++last;
        }
        // For the drying pair, an incoming DryingTime of 0 discards the incoming DryingOn too;
        // both then come from a stored record whose time is, say, 45, and without a valid stored
        // one they become 0 and 30.
        const DriverDevmode* source = Accepts(in, first, last)       ? in
                                      : Accepts(stored, first, last) ? stored
                                                                     : nullptr;
        for (const Field* field = first; field != last; ++field) {
            Write(out, *field, source != nullptr ? Read(*source, *field) : field->fallback);
        }
        first = last;
    }
}

} // namespace tzaccess
