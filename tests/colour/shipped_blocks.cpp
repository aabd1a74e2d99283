#include "shipped_blocks.h"

#include "colourblock.h"

#ifdef _WIN32
#include <windows.h>

#include "modules.h"
#else
#include <fstream>
#include <iterator>
#include <string>
#endif

namespace colourtest {

#ifdef _WIN32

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

#else

std::vector<uint8_t> LoadShippedBlock(uint32_t id) {
    std::ifstream in(std::string(TZ_COLOUR_BLOCK_DIR) + "/" + std::to_string(id) + ".bin",
                     std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

#endif

} // namespace colourtest
