// Any bytes as a module file, through the loader's readers: whether the file can be mapped
// whole, its resource section, and the compiled resources in that section or in the bytes
// themselves. Every entry's data is read, so that one pointing outside its file is caught.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "elfsection.h"
#include "resfile.h"

namespace {

constexpr char kResourceSection[] = ".tzres";
constexpr WORD kColourBlockType = 258;

volatile BYTE g_sink;

void ReadEntries(std::span<const BYTE> file) {
    std::vector<tzplatform::ResourceEntry> entries;
    if (!tzplatform::ParseResFile(file, entries)) {
        return;
    }
    BYTE sum = 0;
    for (const tzplatform::ResourceEntry& entry : entries) {
        for (DWORD i = 0; i < entry.size; ++i) {
            sum = static_cast<BYTE>(sum + entry.data[i]);
        }
        sum = static_cast<BYTE>(
            sum + tzplatform::Matches(entry.type, MAKEINTRESOURCEW(kColourBlockType)));
    }
    g_sink = sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const BYTE> bytes(data, size);
    const tzplatform::MemorySource file(bytes);
    g_sink = tzplatform::IsWholeElfLibrary(file);
    if (const auto section = tzplatform::ReadElfSection(file, kResourceSection)) {
        ReadEntries(*section);
    }
    ReadEntries(bytes);
    return 0;
}
