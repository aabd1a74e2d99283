// The registered settings of one media type's list in the working DEVMODE: the name look-up,
// add, overwrite, remove and reorder that the Advanced dialog and the tool share.
#pragma once

#include <windows.h>

#include "tzdevmode.h"

namespace tzui {

// The most records a media type's list holds.
constexpr int kMostSettings = kTzSettingSlots - 1;
// The slot that holds the present setting last confirmed in the Advanced dialog.
constexpr int kPresentSlot = kTzSettingSlots - 1;
// The most characters of a setting's name.
constexpr int kSettingNameChars = kTzSettingNameLength - 1;

// Names are equal when they are, letters A to Z compared without regard to case.
bool SameSettingName(const WCHAR* a, const WCHAR* b);

// The first record of the list whose name equals `name` and whose colour mode and grayscale
// flag equal `setting`'s; -1 when there is none. One name may so be used once per colour mode.
int FindSetting(const DriverDevmode& devmode, int media, const WCHAR* name,
                const RegSetting& setting);

// The record as a user record of that name (cut to kSettingNameChars) at `position`, which is
// either a record of the list or the end of a list that is not full; the list grows by the
// latter. False when the position is neither.
bool StoreSetting(DriverDevmode& devmode, int media, int position, const RegSetting& setting,
                  const WCHAR* name);

// Removes a user record when the list keeps at least one; the following records move up.
// Returns the list position that follows: the same one, or the last record when it ran past
// the end; `position` unchanged when nothing was removed.
int RemoveSetting(DriverDevmode& devmode, int media, int position);

enum class SettingMove { Top, Up, Down, Bottom };

// Moves the record at `position` to the top, one place up or down, or to the bottom; the
// others keep their order. Returns the record's new position.
int MoveSetting(DriverDevmode& devmode, int media, int position, SettingMove move);

// The media type's list when `media` names one and the position one of its records.
bool IsSetting(const DriverDevmode& devmode, int media, int position);

} // namespace tzui
