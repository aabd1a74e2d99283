// Setup-parameter files (.KPF) for the tool: read whole and loaded over a job's DEVMODE.
#pragma once

#include <windows.h>

#include "tzdevmode.h"

#include <functional>
#include <string>
#include <vector>

namespace tz455 {

// The file's bytes; throws std::runtime_error naming the file when it cannot be read.
std::vector<BYTE> ReadWholeFile(const std::string& path);

// The file's settings over `devmode` as the Option page's "Load" puts them; throws
// std::runtime_error with the driver's message and what is wrong when the file is refused.
void LoadSetupFile(const std::string& path, const std::vector<BYTE>& bytes, DriverDevmode* devmode,
                   PrinterInfoRec* info);

// The settings of a job printed with the file (tzhost::JobOptions::settings); the file is
// read now.
std::function<void(DriverDevmode*, PrinterInfoRec*)> SetupFileSettings(const std::string& path);

} // namespace tz455
