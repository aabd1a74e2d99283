// DEVMODE files as the tool reads them (written by tz455 settings show --out).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tz455 {

// A DEVMODE file: at least its header, and as long as its two parts say. Throws
// std::runtime_error naming the file when it is not.
std::vector<BYTE> ReadDevmode(const std::string& path);

} // namespace tz455
