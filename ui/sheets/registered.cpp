/*
 * Edits the lists of registered settings in place inside the DEVMODE, where each media type has a
 * row of records and a count. The records in use lie without gaps from position 0, and
 * StoreSetting and RemoveSetting change the count together with the row. Positions are checked
 * against the clamped count first, and a refused call leaves the DEVMODE untouched. Removing and
 * moving return the position a caller should select next.
 */
#include "sheets/registered.h"

#include <algorithm>
#include <cstring>

namespace tzui {
namespace {

// Folds A to Z alone, so accented letters that differ in case remain different.
WCHAR FoldCase(WCHAR c) {
    return c >= L'A' && c <= L'Z' ? static_cast<WCHAR>(c - L'A' + L'a') : c;
}

bool IsMedia(int media) {
    return media >= 0 && media < kTzMediaTypes;
}

// A stored count outside the range is clamped, so -3 reads as 0. The upper limit keeps
// kPresentSlot out of the list.
int CountOf(const DriverDevmode& devmode, int media) {
    return std::clamp<int>(devmode.SettingCounts[media], 0, kMostSettings);
}

} // namespace

bool SameSettingName(const WCHAR* a, const WCHAR* b) {
    for (int n = 0; n < kTzSettingNameLength; ++n) {
        if (FoldCase(a[n]) != FoldCase(b[n])) {
            return false;
        }
        // Both characters are equal here, so both names end. Names without a terminator are
        // compared up to kTzSettingNameLength.
        if (a[n] == 0) {
            return true;
        }
    }
    return true;
}

bool IsSetting(const DriverDevmode& devmode, int media, int position) {
    return IsMedia(media) && position >= 0 && position < CountOf(devmode, media);
}

int FindSetting(const DriverDevmode& devmode, int media, const WCHAR* name,
                const RegSetting& setting) {
    if (!IsMedia(media)) {
        return -1;
    }
    // Cut to the length StoreSetting keeps, so an overlong name still finds the record stored
    // under it.
    WCHAR bounded[kTzSettingNameLength] = {};
    for (int n = 0; n < kSettingNameChars && name[n] != 0; ++n) {
        bounded[n] = name[n];
    }
    for (int n = 0; n < CountOf(devmode, media); ++n) {
        const RegSetting& record = devmode.RegisteredSettings[media][n];
        if (record.colourMode == setting.colourMode && record.grayscale == setting.grayscale &&
            SameSettingName(record.name, bounded)) {
            return n;
        }
    }
    return -1;
}

bool StoreSetting(DriverDevmode& devmode, int media, int position, const RegSetting& setting,
                  const WCHAR* name) {
    if (!IsMedia(media)) {
        return false;
    }
    const int count = CountOf(devmode, media);
    // A full list refuses the append, which would otherwise overwrite the present slot.
    const bool appends = position == count && count < kMostSettings;
    if (!appends && !IsSetting(devmode, media, position)) {
        return false;
    }
    // Built in a copy, so `setting` and `name` may themselves lie in the slot being overwritten.
    RegSetting record = setting;
    // Zero marks a user record; RemoveSetting refuses any other number.
    record.factoryNumber = 0;
    std::memset(record.name, 0, sizeof record.name);
    for (int n = 0; n < kSettingNameChars && name[n] != 0; ++n) {
        record.name[n] = name[n];
    }
    devmode.RegisteredSettings[media][position] = record;
    if (appends) {
        devmode.SettingCounts[media] = static_cast<SHORT>(count + 1);
    }
    return true;
}

int RemoveSetting(DriverDevmode& devmode, int media, int position) {
    if (!IsSetting(devmode, media, position) ||
        devmode.RegisteredSettings[media][position].factoryNumber != 0) {
        return position;
    }
    const int count = CountOf(devmode, media);
    if (count <= 1) {
        return position;
    }
    RegSetting* list = devmode.RegisteredSettings[media];
    std::copy(list + position + 1, list + count, list + position);
    list[count - 1] = RegSetting{};
    devmode.SettingCounts[media] = static_cast<SHORT>(count - 1);
    // Of five records, removing position 4 gives 3, the new last one, while removing position 1
    // gives 1.
    return std::min(position, count - 2);
}

int MoveSetting(DriverDevmode& devmode, int media, int position, SettingMove move) {
    if (!IsSetting(devmode, media, position)) {
        return position;
    }
    const int last = CountOf(devmode, media) - 1;
    int target = position;
    switch (move) {
    case SettingMove::Top:
        target = 0;
        break;
    case SettingMove::Up:
        target = std::max(position - 1, 0);
        break;
    case SettingMove::Down:
        target = std::min(position + 1, last);
        break;
    case SettingMove::Bottom:
        target = last;
        break;
    }
    RegSetting* list = devmode.RegisteredSettings[media];
    // Rotating just the span between the two places keeps the others in order: C of A B C D moved
    // to the top gives C A B D. When target equals position, the other branch rotates nothing.
    if (target < position) {
        std::rotate(list + target, list + position, list + position + 1);
    } else {
        std::rotate(list + position, list + position + 1, list + target + 1);
    }
    return target;
}

} // namespace tzui
