// The setup-parameter file reader on arbitrary files over the default DEVMODE: it never reads
// past the file, a refused file leaves the DEVMODE as it was, and a loaded one is a fixed
// point of the builder (built again from itself, with itself as the stored DEVMODE, it stays
// the same bytes).
#include "devmode_builder.h"
#include "tzdataaccess/client.h"
#include "tzdataaccess/devmode.h"
#include "tzkpf/kpf.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

using fuzzdevmode::Build;
using fuzzdevmode::g_defaults;
using fuzzdevmode::g_info;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzdevmode::Attach(TZ455DAT_PATH);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the file's bytes, so that any read past them shows.
    const std::unique_ptr<BYTE[]> file = std::make_unique<BYTE[]>(size);
    std::memcpy(file.get(), data, size);
    static DriverDevmode working;
    static DriverDevmode again;
    working = g_defaults;
    PrinterInfoRec info = g_info;
    tzaccess::FormsList forms{};
    const tzkpf::KpfResult result = tzkpf::LoadSettings(file.get(), size, &working, &info, &forms);
    tzaccess::FreeForms(&forms);
    if (result.status != tzkpf::KpfStatus::kLoaded) {
        if (std::memcmp(&working, &g_defaults, sizeof working) != 0) {
            __builtin_trap();
        }
        return 0;
    }
    Build(again, &working.dm, &working.dm);
    if (std::memcmp(&working, &again, sizeof working) != 0) {
        __builtin_trap();
    }
    return 0;
}
