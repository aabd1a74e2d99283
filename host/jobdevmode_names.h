// Papers and quality modes of the data module found by the names a user gives them.
#pragma once

#include <windows.h>

#include "tz455dat.h"

#include <string>

namespace tzhost {

using Name = std::basic_string<WCHAR>;

// The paper code of the paper named by its full name ("A3 (297x420mm)") or by the short name
// a user types ("A3", "a3", "Arch D", "ArchD"): case and spaces aside, the name before its
// parenthesis, or the beginning of one short name only. Throws std::runtime_error for no
// paper and for an ambiguous name, naming the candidates.
WORD PaperCodeByName(const Name& name);

// The paper code of the first user-defined size ("User Size 1"); 0 when there is none.
WORD FirstUserSizeCode();

// The quality mode of that name, case aside ("HS360dpi", "hs360dpi").
bool QualityByName(const Name& name, QltModeRec* record);

// ASCII for messages: other characters as '?'.
std::string Narrow(const Name& text);

} // namespace tzhost
