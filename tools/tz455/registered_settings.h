// The registered settings of a driver DEVMODE for `tz455 settings registered`: listed per
// media type, and chosen, added and removed by the Advanced dialog's own operations.
#pragma once

#include <windows.h>

#include "tzdevmode.h"

#include <cstdio>
#include <functional>
#include <string>

namespace tz455 {

// The name of a media type by its code; empty when unknown.
using MediaName = std::function<std::string(SHORT code)>;

// Every media type's list; the DEVMODE's own media type marked with its selection.
void PrintRegistered(std::FILE* out, const DriverDevmode& devmode, const MediaName& media_name);

// What to change in the list of the DEVMODE's media type; empty names change nothing. They
// run in this order: remove, add, select.
struct RegisteredEdits {
    std::string remove; // a user setting of that name
    std::string add;    // the DEVMODE's present settings registered under that name
    std::string select; // the setting of that name chosen and put in force
};

// Applies the edits; what was done, one line each. Throws std::runtime_error, saying why,
// when an edit is refused (no such name, a factory setting, a full list, the last setting);
// the DEVMODE is then unchanged.
std::string EditRegistered(DriverDevmode& devmode, const RegisteredEdits& edits);

} // namespace tz455
