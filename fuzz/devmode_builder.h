// The DEVMODE builder as the DEVMODE fuzz targets use it: the data module of this build
// attached once, its printer information and the default record kept.
#pragma once

#include "tzdataaccess/client.h"
#include "tzdataaccess/devmode.h"
#include "tzdataaccess/forms.h"

#include <cstdlib>
#include <string>

namespace fuzzdevmode {

inline PrinterInfoRec g_info{};
inline DriverDevmode g_defaults{};

// Builds `out` with fresh printer information and a forms list of its own.
inline INT Build(DriverDevmode& out, const DEVMODEW* in, const DEVMODEW* stored) {
    PrinterInfoRec info = g_info;
    tzaccess::FormsList forms{};
    const INT built = tzaccess::BuildDevmodeFrom(&out, in, stored, nullptr, &info, &forms);
    tzaccess::FreeForms(&forms);
    return built;
}

// The fuzzer carries the entry-point names itself; the data module is the one at `path`.
inline void Attach(const char* path) {
    std::basic_string<WCHAR> wide;
    for (const char* p = path; *p != '\0'; ++p) {
        wide.push_back(static_cast<WCHAR>(static_cast<unsigned char>(*p)));
    }
    tzaccess::Start(GetModuleHandleW(nullptr));
    if (!tzaccess::SetPath(nullptr, wide.c_str()) || !tzaccess::Load() ||
        !tzaccess::PrinterInfo(&g_info) || !Build(g_defaults, nullptr, nullptr)) {
        std::abort();
    }
}

} // namespace fuzzdevmode
