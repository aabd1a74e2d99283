/*
 * Fills the registered settings of a DEVMODE from one source as a whole, so that the selected
 * number, the counts and the records belong together. A source is checked before anything is
 * copied, and the factory lists step in when neither passes.
 */
#include "registered.h"

#include "factory.h"

#include <algorithm>
#include <iterator>

namespace tzaccess {
namespace {

constexpr SHORT kPresentSetting = -1;
constexpr SHORT kLastSelectable = 21;

// A list longer than its block would reach into the next media type's records.
bool IsValidGroup(const DriverDevmode* source) {
    // The selected number may run from -1 to 21; one count out of range is enough to reject the
    // whole group.
    if (source == nullptr || source->SelectedSetting < kPresentSetting ||
        source->SelectedSetting > kLastSelectable) {
        return false;
    }
    return std::all_of(std::begin(source->SettingCounts), std::end(source->SettingCounts),
                       [](SHORT count) { return count >= 0 && count <= kTzMaxSettings; });
}

// The copied fields of a record, as [first, end) byte offsets; the name is copied apart.
struct Span {
    size_t first;
    size_t end;
};
// The gaps between the spans are the fields left out. The offsets follow the member order of
// RegSetting, so a change there has to be matched here.
constexpr Span kCopiedFields[] = {
    {offsetof(RegSetting, factoryNumber), offsetof(RegSetting, name)},
    {offsetof(RegSetting, mediaCode), offsetof(RegSetting, reserved58)},
    {offsetof(RegSetting, registeredFlag), offsetof(RegSetting, balanceR)},
    {offsetof(RegSetting, balanceR), offsetof(RegSetting, reserved114)},
    {offsetof(RegSetting, gammaOn), offsetof(RegSetting, reserved130)},
};

void CopyRecord(RegSetting& out, const RegSetting& in) {
    const BYTE* from = reinterpret_cast<const BYTE*>(&in);
    BYTE* to = reinterpret_cast<BYTE*>(&out);
    for (const Span& span : kCopiedFields) {
        std::copy(from + span.first, from + span.end, to + span.first);
    }
    // Stops one short of the array and copies no terminator: the name in `out` must be zero
    // beforehand.
    const WCHAR* name_end = std::find(in.name, in.name + kTzSettingNameLength - 1, WCHAR{0});
    std::copy(in.name, name_end, out.name);
}

} // namespace

void TakeRegisteredSettings(DriverDevmode& out, const DriverDevmode* in,
                            const DriverDevmode* stored) {
    const DriverDevmode* source = IsValidGroup(in) ? in : IsValidGroup(stored) ? stored : nullptr;
    if (source == nullptr) {
        WriteFactorySettings(out);
        return;
    }
    out.SelectedSetting = source->SelectedSetting;
    std::copy(std::begin(source->SettingCounts), std::end(source->SettingCounts),
              out.SettingCounts);
    for (int media = 0; media < kTzMediaTypes; ++media) {
        for (int slot = 0; slot < kTzSettingSlots; ++slot) {
            CopyRecord(out.RegisteredSettings[media][slot],
                       source->RegisteredSettings[media][slot]);
        }
    }
}

} // namespace tzaccess
