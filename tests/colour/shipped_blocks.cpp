/*
 * Reaches the built TZ455DAT module for its table lookup and its block resources, and offers both
 * as one access table. LookUp and Block share a module handle that is loaded on first use;
 * LoadShippedBlock goes through Block and copies the bytes out.
 */
#include "shipped_blocks.h"

#include <windows.h>

#include "render/engine/colourblock.h"
#include "modules.h"
#include "tz455dat.h"

namespace colourtest {
namespace {

HMODULE DataModule() {
    // Loaded once and never freed, so pointers handed out by Block stay valid until the process
    // ends.
    static const HMODULE module = LoadLibraryW(tztest::ModulePath("TZ455DAT").c_str());
    return module;
}

INT LookUp(const DEVMODEW* job, WORD deviceResolution, LutRef* ref) {
    const auto search = reinterpret_cast<PFN_xRtlLookUpTblSearch>(
        reinterpret_cast<void*>(GetProcAddress(DataModule(), "xRtlLookUpTblSearch")));
    return search != nullptr ? search(job, deviceResolution, ref) : 0;
}

const void* Block(UINT id, DWORD* size) {
    *size = 0;
    HMODULE module = DataModule();
    HRSRC found = module != nullptr ? FindResourceW(module, MAKEINTRESOURCEW(id),
                                                    MAKEINTRESOURCEW(tzengine::kColourBlockType))
                                    : nullptr;
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    // The size stays 0 unless every step before it succeeded.
    if (bytes != nullptr) {
        *size = SizeofResource(module, found);
    }
    return bytes;
}

} // namespace

std::vector<uint8_t> LoadShippedBlock(uint32_t id) {
    DWORD size = 0;
    const auto* bytes = static_cast<const uint8_t*>(Block(id, &size));
    return bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

const tzengine::ColourTableAccess kShippedTables = {LookUp, Block};

} // namespace colourtest
