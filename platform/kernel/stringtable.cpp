#include "codec.h"
#include "module.h"

#include <cstring>
#include <string>

namespace tzplatform {
namespace {

// String id n is entry n % 16 of the string table block n / 16 + 1; each entry is a length
// in units followed by that many units (no terminator), an empty entry a missing string.
constexpr UINT kStringsPerBlock = 16;
constexpr UINT kLastBlock = 0xffff;

WORD WordAt(const BYTE* data) {
    WORD value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// The string's units inside the module's resources, or the error why there is none.
DWORD FindString(HINSTANCE handle, UINT id, const WCHAR*& text, size_t& length) {
    UINT block = id / kStringsPerBlock + 1;
    if (block > kLastBlock) {
        return ERROR_RESOURCE_NAME_NOT_FOUND;
    }
    HRSRC resource = FindResourceW(handle, MAKEINTRESOURCEW(block), RT_STRING);
    if (resource == nullptr) {
        return GetLastError();
    }
    const BYTE* data = static_cast<const BYTE*>(LoadResource(handle, resource));
    size_t size = SizeofResource(handle, resource);
    size_t at = 0;
    for (UINT entry = 0;; ++entry) {
        if (size - at < sizeof(WORD)) {
            return ERROR_RESOURCE_NAME_NOT_FOUND;
        }
        size_t units = WordAt(data + at);
        at += sizeof(WORD);
        if (units * sizeof(WCHAR) > size - at) {
            return ERROR_RESOURCE_NAME_NOT_FOUND;
        }
        if (entry == id % kStringsPerBlock) {
            text = reinterpret_cast<const WCHAR*>(data + at);
            length = units;
            return units == 0 ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_SUCCESS;
        }
        at += units * sizeof(WCHAR);
    }
}

int NotFound(DWORD error) {
    SetLastError(error);
    return 0;
}

// Bytes of the leading characters of an ANSI string that fit in the limit.
size_t WholeCharacters(const std::string& text, size_t limit) {
    const Codec* codec = FindCodec(CP_ACP);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    size_t at = 0;
    while (at < text.size()) {
        size_t next = at + codec->decode(bytes + at, text.size() - at).consumed;
        if (next > limit) {
            break;
        }
        at = next;
    }
    return at;
}

} // namespace
} // namespace tzplatform

// Copies at most capacity - 1 units and the terminator and returns the units copied. With a
// capacity of 0 the buffer receives a read-only pointer to the string (not terminated) and
// the result is its length. A missing string gives 0 and an empty buffer.
extern "C" int WINAPI LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int capacity) {
    if (buffer == nullptr || capacity < 0) {
        return tzplatform::NotFound(ERROR_INVALID_PARAMETER);
    }
    auto guard = tzplatform::LockLoader();
    const WCHAR* text = nullptr;
    size_t length = 0;
    DWORD error = tzplatform::FindString(module, id, text, length);
    if (error != ERROR_SUCCESS) {
        if (capacity > 0) {
            buffer[0] = 0;
        }
        return tzplatform::NotFound(error);
    }
    if (capacity == 0) {
        std::memcpy(buffer, &text, sizeof text);
        return static_cast<int>(length);
    }
    size_t count = length < size_t(capacity) ? length : size_t(capacity) - 1;
    std::memcpy(buffer, text, count * sizeof(WCHAR));
    buffer[count] = 0;
    return static_cast<int>(count);
}

// The string in the ANSI code page, cut to whole characters within capacity - 1 bytes, and
// terminated; the result counts bytes.
extern "C" int WINAPI LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return tzplatform::NotFound(ERROR_INVALID_PARAMETER);
    }
    buffer[0] = 0;
    auto guard = tzplatform::LockLoader();
    const WCHAR* text = nullptr;
    size_t length = 0;
    DWORD error = tzplatform::FindString(module, id, text, length);
    if (error != ERROR_SUCCESS) {
        return tzplatform::NotFound(error);
    }
    int units = static_cast<int>(length);
    int bytes = WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, units, ansi.data(), bytes, nullptr, nullptr);
    size_t count = tzplatform::WholeCharacters(ansi, size_t(capacity) - 1);
    std::memcpy(buffer, ansi.data(), count);
    buffer[count] = 0;
    return static_cast<int>(count);
}
