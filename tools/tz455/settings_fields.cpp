/*
 * Prints a driver DEVMODE as text, driven by tables that give the name, place, width and display
 * form of its fields. Macros build the tables at compile time from the struct declarations.
 * PrintDevmode views the structure as bytes and sends the public and private tables through
 * PrintFields, then prints the user sizes, the setting counts and the registered settings, the
 * last through PrintSetting. Both printing helpers rely on Value, which picks a field's bytes out
 * of the record and formats them by kind.
 */
#include "settings_fields.h"

#include "text.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace tz455 {
namespace {

// Selects the branch in Value. Signed and unsigned differ in whether the top bit of the field's
// own width is read as a sign.
enum class Kind {
    kSigned,   // shown as a decimal number
    kUnsigned, // shown as a decimal number
    kHex,      // flags and codes, shown in hexadecimal
    kText,     // UTF-16, zero-terminated within its capacity
};

// Describes a field by its place instead of its type, so that one routine can print them all. The
// offset counts from the start of the record handed to Value: the DEVMODE for the public and
// private tables, a single RegSetting for the settings table.
struct Field {
    const char* name;
    size_t offset;
    size_t size; // bytes
    Kind kind;
};

// Name, offset and size come from the declaration, so a member whose width changes is still read
// correctly. The kind is chosen by hand: kText for UTF-16 arrays, the others for integers of up to
// 4 bytes.
#define TZ_PUBLIC(field, kind)                                                                     \
    { #field, offsetof(DEVMODEW, field), sizeof(DEVMODEW::field), kind }
#define TZ_PRIVATE(field, kind)                                                                    \
    { #field, offsetof(DriverDevmode, field), sizeof(DriverDevmode::field), kind }
// For a member of a record nested in the DEVMODE: the two offsets add up to the distance from the
// DEVMODE's start, and the name joins both parts, as in "PaperType.id".
#define TZ_RECORD(record, type, field, kind)                                                       \
    {                                                                                              \
#record "." #field, offsetof(DriverDevmode, record) + offsetof(type, field),               \
            sizeof(type::field), kind                                                              \
    }
#define TZ_SETTING(field, kind)                                                                    \
    { #field, offsetof(RegSetting, field), sizeof(RegSetting::field), kind }

// Table order is output order. These offsets are measured in DEVMODEW but applied to a
// DriverDevmode, which works only while the driver's structure begins with the public part.
constexpr Field kPublicFields[] = {
    TZ_PUBLIC(dmDeviceName, Kind::kText),       TZ_PUBLIC(dmSpecVersion, Kind::kHex),
    TZ_PUBLIC(dmDriverVersion, Kind::kHex),     TZ_PUBLIC(dmSize, Kind::kUnsigned),
    TZ_PUBLIC(dmDriverExtra, Kind::kUnsigned),  TZ_PUBLIC(dmFields, Kind::kHex),
    TZ_PUBLIC(dmOrientation, Kind::kSigned),    TZ_PUBLIC(dmPaperSize, Kind::kSigned),
    TZ_PUBLIC(dmPaperLength, Kind::kSigned),    TZ_PUBLIC(dmPaperWidth, Kind::kSigned),
    TZ_PUBLIC(dmScale, Kind::kSigned),          TZ_PUBLIC(dmCopies, Kind::kSigned),
    TZ_PUBLIC(dmDefaultSource, Kind::kHex),     TZ_PUBLIC(dmPrintQuality, Kind::kSigned),
    TZ_PUBLIC(dmColor, Kind::kSigned),          TZ_PUBLIC(dmDuplex, Kind::kSigned),
    TZ_PUBLIC(dmYResolution, Kind::kSigned),    TZ_PUBLIC(dmTTOption, Kind::kSigned),
    TZ_PUBLIC(dmCollate, Kind::kSigned),        TZ_PUBLIC(dmFormName, Kind::kText),
    TZ_PUBLIC(dmLogPixels, Kind::kUnsigned),    TZ_PUBLIC(dmBitsPerPel, Kind::kUnsigned),
    TZ_PUBLIC(dmPelsWidth, Kind::kUnsigned),    TZ_PUBLIC(dmPelsHeight, Kind::kUnsigned),
    TZ_PUBLIC(dmNup, Kind::kUnsigned),          TZ_PUBLIC(dmDisplayFrequency, Kind::kUnsigned),
    TZ_PUBLIC(dmICMMethod, Kind::kUnsigned),    TZ_PUBLIC(dmICMIntent, Kind::kUnsigned),
    TZ_PUBLIC(dmMediaType, Kind::kUnsigned),    TZ_PUBLIC(dmDitherType, Kind::kUnsigned),
    TZ_PUBLIC(dmReserved1, Kind::kUnsigned),    TZ_PUBLIC(dmReserved2, Kind::kUnsigned),
    TZ_PUBLIC(dmPanningWidth, Kind::kUnsigned), TZ_PUBLIC(dmPanningHeight, Kind::kUnsigned),
};

// The user sizes, setting counts and registered settings are arrays and have no line here; loops
// in PrintDevmode print them. Another single field of the private part needs a line in this table
// to be shown.
constexpr Field kPrivateFields[] = {
    TZ_PRIVATE(PrintMode, Kind::kHex),
    TZ_PRIVATE(ColorSetting, Kind::kHex),
    TZ_RECORD(PaperType, PtypeRec, id, Kind::kUnsigned),
    TZ_RECORD(PaperType, PtypeRec, name, Kind::kText),
    TZ_PRIVATE(DryingOn, Kind::kUnsigned),
    TZ_PRIVATE(DryingTime, Kind::kUnsigned),
    TZ_RECORD(Margin, MarginRec, id, Kind::kUnsigned),
    TZ_RECORD(Margin, MarginRec, name, Kind::kText),
    TZ_RECORD(Margin, MarginRec, mediaMask, Kind::kHex),
    TZ_RECORD(Margin, MarginRec, bottom, Kind::kSigned),
    TZ_RECORD(Margin, MarginRec, top, Kind::kSigned),
    TZ_RECORD(Margin, MarginRec, left, Kind::kSigned),
    TZ_RECORD(Margin, MarginRec, right, Kind::kSigned),
    TZ_RECORD(Margin, MarginRec, type, Kind::kUnsigned),
    TZ_PRIVATE(MinimizeMargin, Kind::kUnsigned),
    TZ_RECORD(QltMode, QltModeRec, resolutionIndex, Kind::kSigned),
    TZ_RECORD(QltMode, QltModeRec, name, Kind::kText),
    TZ_PRIVATE(DeviceResolution, Kind::kSigned),
    TZ_PRIVATE(DataResolutionStep, Kind::kSigned),
    TZ_PRIVATE(CoordinateUnit, Kind::kHex),
    TZ_PRIVATE(MirrorOff, Kind::kUnsigned),
    TZ_RECORD(Recipe, CCRmRec, id, Kind::kUnsigned),
    TZ_RECORD(Recipe, CCRmRec, name, Kind::kText),
    TZ_PRIVATE(GammaOn, Kind::kUnsigned),
    TZ_PRIVATE(Gamma, Kind::kSigned),
    TZ_PRIVATE(Brightness, Kind::kSigned),
    TZ_PRIVATE(Saturation, Kind::kSigned),
    TZ_PRIVATE(Contrast, Kind::kSigned),
    TZ_PRIVATE(BalanceR, Kind::kSigned),
    TZ_PRIVATE(BalanceG, Kind::kSigned),
    TZ_PRIVATE(BalanceB, Kind::kSigned),
    TZ_PRIVATE(DensityK, Kind::kSigned),
    TZ_PRIVATE(DensityC, Kind::kSigned),
    TZ_PRIVATE(DensityM, Kind::kSigned),
    TZ_PRIVATE(DensityY, Kind::kSigned),
    TZ_PRIVATE(MonoDensity, Kind::kSigned),
    TZ_PRIVATE(Threshold, Kind::kSigned),
    TZ_PRIVATE(AdjustMode, Kind::kUnsigned),
    TZ_PRIVATE(Rotate, Kind::kUnsigned),
    TZ_PRIVATE(AutoConnectGap, Kind::kUnsigned),
    TZ_PRIVATE(ScaleMode, Kind::kUnsigned),
    TZ_PRIVATE(ScaleRatio, Kind::kUnsigned),
    TZ_PRIVATE(FitPaper, Kind::kSigned),
    TZ_PRIVATE(EffectiveScale, Kind::kUnsigned),
    TZ_PRIVATE(PassIndex, Kind::kUnsigned),
    TZ_PRIVATE(UniDirectional, Kind::kUnsigned),
    TZ_PRIVATE(TopFeedOn, Kind::kUnsigned),
    TZ_PRIVATE(TopFeedLength, Kind::kUnsigned),
    TZ_PRIVATE(SelectedSetting, Kind::kSigned),
    TZ_PRIVATE(AdjustDensity, Kind::kUnsigned),
    TZ_PRIVATE(UiFlags, Kind::kHex),
    TZ_PRIVATE(VariableDot, Kind::kSigned),
    TZ_PRIVATE(LineQuality, Kind::kSigned),
    TZ_PRIVATE(QrtEnabled, Kind::kUnsigned),
    TZ_PRIVATE(QrtTool, Kind::kUnsigned),
    TZ_PRIVATE(Effect, Kind::kSigned),
};

// Offsets here start at the RegSetting, not at the DEVMODE, so this table fits only a pointer to
// one setting, as PrintSetting passes it.
constexpr Field kSettingFields[] = {
    TZ_SETTING(factoryNumber, Kind::kSigned),    TZ_SETTING(name, Kind::kText),
    TZ_SETTING(mediaCode, Kind::kSigned),        TZ_SETTING(colourMode, Kind::kSigned),
    TZ_SETTING(grayscale, Kind::kSigned),        TZ_SETTING(resolutionIndex, Kind::kSigned),
    TZ_SETTING(registeredFlag, Kind::kHex),      TZ_SETTING(dataResolutionStep, Kind::kSigned),
    TZ_SETTING(bidirectional, Kind::kSigned),    TZ_SETTING(passIndex, Kind::kSigned),
    TZ_SETTING(dryingOn, Kind::kSigned),         TZ_SETTING(dryingSeconds, Kind::kSigned),
    TZ_SETTING(colourManagement, Kind::kSigned), TZ_SETTING(recipe, Kind::kSigned),
    TZ_SETTING(variableDot, Kind::kSigned),      TZ_SETTING(lineQuality, Kind::kSigned),
    TZ_SETTING(dither, Kind::kSigned),           TZ_SETTING(adjustDensity, Kind::kUnsigned),
    TZ_SETTING(balanceR, Kind::kSigned),         TZ_SETTING(balanceG, Kind::kSigned),
    TZ_SETTING(balanceB, Kind::kSigned),         TZ_SETTING(densityK, Kind::kSigned),
    TZ_SETTING(densityC, Kind::kSigned),         TZ_SETTING(densityM, Kind::kSigned),
    TZ_SETTING(densityY, Kind::kSigned),         TZ_SETTING(gamma, Kind::kSigned),
    TZ_SETTING(brightness, Kind::kSigned),       TZ_SETTING(saturation, Kind::kSigned),
    TZ_SETTING(contrast, Kind::kSigned),         TZ_SETTING(monoDensity, Kind::kSigned),
    TZ_SETTING(threshold, Kind::kSigned),        TZ_SETTING(gammaOn, Kind::kUnsigned),
    TZ_SETTING(effect, Kind::kSigned),
};

#undef TZ_PUBLIC
#undef TZ_PRIVATE
#undef TZ_RECORD
#undef TZ_SETTING

// Little-endian integer of 1, 2 or 4 bytes.
unsigned long Raw(const BYTE* bytes, size_t size) {
    // Going from the last byte to the first puts the first one lowest: bytes 04 01 give 1, then
    // 0x104, which is 260. Reading byte by byte needs no alignment, and the test before the
    // decrement ends the loop without the unsigned index wrapping into it.
    unsigned long value = 0;
    for (size_t i = size; i-- > 0;) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

std::string Value(const BYTE* record, const Field& field) {
    const BYTE* bytes = record + field.offset;
    const unsigned long raw = Raw(bytes, field.size);
    switch (field.kind) {
    case Kind::kSigned: {
        // The sign bit is that of the field's width, not of long. For a 2-byte field holding
        // 0xFFFF, sign is 0x8000 and the result is 65535 - 65536 = -1; 0x7FFF has the bit clear
        // and stays 32767.
        const unsigned long sign = 1ul << (8 * field.size - 1);
        const long value = (raw & sign) != 0 ? static_cast<long>(raw) - static_cast<long>(sign << 1)
                                             : static_cast<long>(raw);
        return std::to_string(value);
    }
    case Kind::kUnsigned:
        return std::to_string(raw);
    case Kind::kHex: {
        // Two digits per byte, padded with zeros, show the field's width: 0x104 in a 2-byte field
        // prints as 0x0104. A 4-byte field needs 11 characters with the terminator, which fits the
        // buffer.
        char text[16];
        std::snprintf(text, sizeof text, "0x%0*lX", static_cast<int>(field.size * 2), raw);
        return text;
    }
    case Kind::kText: {
        WCHAR text[128] = {};
        // The text is copied into a zeroed WCHAR buffer because the record is only seen as bytes
        // here. The copy stops one unit short of the buffer's end, so a zero always remains behind
        // it.
        std::memcpy(text, bytes, std::min(field.size, sizeof text - sizeof text[0]));
        std::string quoted(1, '"');
        quoted += Utf8(text, static_cast<int>(field.size / sizeof(WCHAR)));
        quoted += '"';
        return quoted;
    }
    }
    return {};
}

// The table's length is deduced from the array, so adding a line to a table needs no change here.
template <size_t N>
void PrintFields(std::FILE* out, const BYTE* record, const Field (&fields)[N]) {
    for (const Field& field : fields) {
        std::fprintf(out, "  %-28s %s\n", field.name, Value(record, field).c_str());
    }
}

// Puts the whole setting on one line as name=value pairs, so that two settings can be compared
// line by line.
void PrintSetting(std::FILE* out, const RegSetting& setting, int media, int slot) {
    std::fprintf(out, "  RegisteredSettings[%d][%2d]  ", media, slot);
    const auto* bytes = reinterpret_cast<const BYTE*>(&setting);
    for (const Field& field : kSettingFields) {
        std::fprintf(out, " %s=%s", field.name, Value(bytes, field).c_str());
    }
    std::fputc('\n', out);
}

} // namespace

void PrintDevmode(std::FILE* out, const DriverDevmode& devmode) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&devmode);
    std::fputs("public part\n", out);
    PrintFields(out, bytes, kPublicFields);
    std::fputs("private part\n", out);
    PrintFields(out, bytes, kPrivateFields);
    for (int i = 0; i < kTzUserSizes; ++i) {
        std::fprintf(out, "  UserSizes[%d]                 %lu x %lu\n", i,
                     static_cast<unsigned long>(devmode.UserSizes[i].width),
                     static_cast<unsigned long>(devmode.UserSizes[i].length));
    }
    // The counts are printed as stored, before any limit is applied, so a value out of range stays
    // visible in the output.
    for (int m = 0; m < kTzMediaTypes; ++m) {
        std::fprintf(out, "  SettingCounts[%d]             %d\n", m, devmode.SettingCounts[m]);
    }
    for (int m = 0; m < kTzMediaTypes; ++m) {
        // The count is data from the DEVMODE and must not lead the loop outside the list: -1 lists
        // no slots, and a count above kTzMaxSettings lists only that many.
        const int count = std::clamp<int>(devmode.SettingCounts[m], 0, kTzMaxSettings);
        for (int slot = 0; slot < count; ++slot) {
            PrintSetting(out, devmode.RegisteredSettings[m][slot], m, slot);
        }
        // The present setting has a slot of its own and is printed whatever the count, even for an
        // empty list.
        PrintSetting(out, devmode.RegisteredSettings[m][kTzPresentSlot], m, kTzPresentSlot);
    }
}

} // namespace tz455
