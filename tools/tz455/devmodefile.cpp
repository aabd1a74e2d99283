/*
 * Reads a whole DEVMODE file into memory and returns its bytes only when the two sizes in its
 * header agree with the length read.
 */
#include "devmodefile.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tz455 {

std::vector<BYTE> ReadDevmode(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    }
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // dmSize and dmDriverExtra lie before dmFields, so a file of this length can be asked for both
    // without reading past its end.
    constexpr size_t kHeader = offsetof(DEVMODEW, dmFields) + sizeof(DWORD);
    if (bytes.size() < kHeader) {
        throw std::runtime_error(path + " holds " + std::to_string(bytes.size()) +
                                 " bytes, too few for a DEVMODE (" + std::to_string(kHeader) +
                                 " at least)");
    }
    const auto* devmode = reinterpret_cast<const DEVMODEW*>(bytes.data());
    const size_t declared = size_t{devmode->dmSize} + devmode->dmDriverExtra;
    // Extra bytes at the end are kept: 330 bytes declaring 220 + 100 pass, while 300 bytes are
    // refused.
    if (devmode->dmSize < kHeader || bytes.size() < declared) {
        throw std::runtime_error(
            path + " holds " + std::to_string(bytes.size()) + " bytes, but its DEVMODE declares " +
            std::to_string(devmode->dmSize) + " + " + std::to_string(devmode->dmDriverExtra));
    }
    return bytes;
}

} // namespace tz455
