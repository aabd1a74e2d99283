#include "shipped_blocks.h"

#include <windows.h>

#include "colourblock.h"
#include "modules.h"

namespace colourtest {

std::vector<uint8_t> LoadShippedBlock(uint32_t id) {
    static const HMODULE module = LoadLibraryW(tztest::ModulePath("TZ455DAT").c_str());
    if (module == nullptr) {
        return {};
    }
    HRSRC found =
        FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(tzengine::kColourBlockType));
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const auto* bytes =
        loaded != nullptr ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (bytes == nullptr) {
        return {};
    }
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(module, found));
}

} // namespace colourtest
