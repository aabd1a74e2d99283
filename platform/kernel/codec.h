// Character codecs behind MultiByteToWideChar and WideCharToMultiByte: one character at a time.
#pragma once

#include <windows.h>

#include <cstddef>

namespace tzplatform {

// One character read from a code page. When the bytes are not a character, valid is false and
// units hold the code page's replacement character.
struct Decoded {
    WCHAR units[2];
    int count;
    size_t consumed;
    bool valid;
};

// One character written in a code page. count 0: the code page has no such character (the
// caller writes its default character). valid false: the UTF-16 itself is broken (a lone
// surrogate), bytes hold the replacement character.
struct Encoded {
    char bytes[4];
    int count;
    size_t consumed;
    bool valid;
};

// Both functions see at least one byte or unit.
struct Codec {
    UINT codePage;
    Decoded (*decode)(const BYTE* bytes, size_t available);
    Encoded (*encode)(const WCHAR* units, size_t available);
};

Decoded Decode1252(const BYTE* bytes, size_t available);
Encoded Encode1252(const WCHAR* units, size_t available);
Decoded Decode932(const BYTE* bytes, size_t available);
Encoded Encode932(const WCHAR* units, size_t available);
Decoded DecodeUtf8(const BYTE* bytes, size_t available);
Encoded EncodeUtf8(const WCHAR* units, size_t available);

// UTF-16 units of the character at units[0]: 2 for a surrogate pair, else 1.
inline size_t CharacterUnits(const WCHAR* units, size_t available) {
    return units[0] >= 0xd800 && units[0] <= 0xdbff && available > 1 && units[1] >= 0xdc00 &&
                   units[1] <= 0xdfff
               ? 2
               : 1;
}

// The codec of a code page, CP_ACP resolved; null for a code page the platform lacks.
const Codec* FindCodec(UINT codePage);

} // namespace tzplatform
