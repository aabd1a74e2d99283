// Where the tool finds the driver modules of its own build.
#pragma once

#include <string>

namespace tz455 {

// The build puts the tool in tools/tz455/ and each module in its own folder beside it
// (render/, ui/, data/).
std::string BuiltModule(const char* folder, const char* file);

// Throws, naming `what`, when `path` is not a regular file.
void RequireFile(const std::string& path, const char* what);

} // namespace tz455
