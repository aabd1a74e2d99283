/*
 * Reads a job's bytes front to back through one shared position, offset_, checking each request
 * against what is left. Looking ahead leaves the position alone, and it advances only once a match
 * or a length check has succeeded; other outcomes go to Fail with a message saying what was
 * wanted.
 */
#include "byte_reader.h"

#include <cstdio>

namespace tzjobview {

bool ByteReader::StartsWith(std::string_view literal) const {
    if (literal.size() > left()) {
        return false;
    }
    for (std::size_t i = 0; i < literal.size(); ++i) {
        // The cast lets literal bytes above 0x7F match where char is signed.
        if (bytes_[offset_ + i] != static_cast<uint8_t>(literal[i])) {
            return false;
        }
    }
    return true;
}

bool ByteReader::Skip(std::string_view literal) {
    if (!StartsWith(literal)) {
        return false;
    }
    offset_ += literal.size();
    return true;
}

void ByteReader::Expect(std::string_view literal, std::string_view what) {
    if (!Skip(literal)) {
        Fail("expected " + std::string(what) + ", found " + DescribeByte(Peek()));
    }
}

uint8_t ByteReader::Take(std::string_view what) {
    if (AtEnd()) {
        // Fail must not return, or the read below would pass the end.
        Fail("expected " + std::string(what) + ", but the job ends");
    }
    return bytes_[offset_++];
}

std::span<const uint8_t> ByteReader::Take(std::size_t count, std::string_view what) {
    // Comparing with left() avoids a sum that a huge count could overflow.
    if (count > left()) {
        Fail(std::string(what) + ": " + std::to_string(count) + " bytes announced, " +
             std::to_string(left()) + " left in the job");
    }
    // A view into the job's bytes, not a copy.
    std::span<const uint8_t> taken = bytes_.subspan(offset_, count);
    offset_ += count;
    return taken;
}

std::string DescribeByte(int byte) {
    if (byte < 0) {
        return "the end of the job";
    }
    char text[16];
    // Space and control bytes are shown in hex, as they would be unreadable in quotes.
    if (byte > 0x20 && byte < 0x7F) {
        std::snprintf(text, sizeof text, "'%c'", byte);
    } else {
        std::snprintf(text, sizeof text, "byte 0x%02X", byte);
    }
    return text;
}

} // namespace tzjobview
