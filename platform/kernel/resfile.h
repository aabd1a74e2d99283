// Compiled resource files (.res): a sequence of entries, each a header naming its type, name and
// language followed by its data, both DWORD aligned.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

namespace tzplatform {

// A type or name: a number, or a string when text is not empty.
struct ResourceId {
    WORD number;
    std::u16string text;
};

// data points into the parsed file.
struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    WORD language;
    const BYTE* data;
    DWORD size;
};

// The entries of a resource file, without its leading empty entry; false, with no entries,
// when the file is damaged.
bool ParseResFile(std::span<const BYTE> file, std::vector<ResourceEntry>& entries);

// Whether an id matches what the caller asked for: a number (MAKEINTRESOURCEW), "#number",
// or a string compared without regard to case.
bool Matches(const ResourceId& id, LPCWSTR wanted);

} // namespace tzplatform
