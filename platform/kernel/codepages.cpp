/*
 * Converts text between code pages and UTF-16, one character at a time. Both conversion calls find
 * a codec, check the flags and then the other arguments, and loop over the source, moving on by
 * the units or bytes each character consumed. The same loop measures and writes, since a target
 * size of 0 skips only the copy. The ANSI code page is one process-wide atomic that a conversion
 * reads once, so changing it does not affect a conversion already running.
 */
#include "codec.h"
#include "utf.h"

#include <tzplatform/control.h>

#include <atomic>
#include <cstring>

namespace tzplatform {
namespace {

constexpr UINT kDefaultAnsiCodePage = 1252;
constexpr char kDefaultChar = '?';

constexpr Codec kCodecs[] = {
    {1252, Decode1252, Encode1252},
    {932, Decode932, Encode932},
    {CP_UTF8, DecodeUtf8, EncodeUtf8},
};

std::atomic<UINT> g_ansiCodePage{kDefaultAnsiCodePage};

// The 0 doubles as the failure result of both conversions, so callers can return this directly.
int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// The caller's default character: its first character in the code page.
size_t DefaultCharLength(const Codec& codec, LPCSTR defaultChar) {
    // Reading stops after 4 bytes even when no terminator has been met. An empty string gives 0,
    // which makes the caller keep "?".
    size_t available = strnlen(defaultChar, 4);
    if (available == 0) {
        return 0;
    }
    // Only the length matters here. In code page 932 a lead byte with its trail byte gives 2,
    // while "AB" gives 1 because just the first character counts.
    return codec.decode(reinterpret_cast<const BYTE*>(defaultChar), available).consumed;
}

} // namespace

// CP_ACP is replaced before the search, so codec->codePage is a real number that callers can
// compare with CP_UTF8. The result points into a constant table and stays valid.
const Codec* FindCodec(UINT codePage) {
    if (codePage == CP_ACP) {
        codePage = g_ansiCodePage.load();
    }
    for (const Codec& codec : kCodecs) {
        if (codec.codePage == codePage) {
            return &codec;
        }
    }
    return nullptr;
}

} // namespace tzplatform

using tzplatform::Codec;

extern "C" UINT WINAPI GetACP(void) {
    return tzplatform::g_ansiCodePage.load();
}

// Only these two are accepted, which keeps g_ansiCodePage on an entry of kCodecs and lets CP_ACP
// always find a codec. UTF-8 is refused here although it has one.
extern "C" BOOL TzControlSetAnsiCodePage(UINT codePage) {
    if (codePage != 1252 && codePage != 932) {
        return FALSE;
    }
    tzplatform::g_ansiCodePage.store(codePage);
    return TRUE;
}

// A source length of -1 takes the string with its terminator. A target size of 0 asks for
// the size needed; a target too small fails with ERROR_INSUFFICIENT_BUFFER.
extern "C" int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source,
                                          int sourceBytes, LPWSTR target, int targetChars) {
    const Codec* codec = tzplatform::FindCodec(codePage);
    if (codec == nullptr) {
        return tzplatform::Fail(ERROR_INVALID_PARAMETER);
    }
    DWORD allowed =
        codec->codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : MB_PRECOMPOSED | MB_ERR_INVALID_CHARS;
    // Flags are judged before the arguments, so a bad flag together with a null source reports
    // ERROR_INVALID_FLAGS.
    if ((flags & ~allowed) != 0) {
        return tzplatform::Fail(ERROR_INVALID_FLAGS);
    }
    if (source == nullptr || sourceBytes == 0 || sourceBytes < -1 || targetChars < 0 ||
        (targetChars > 0 && target == nullptr)) {
        return tzplatform::Fail(ERROR_INVALID_PARAMETER);
    }
    // With -1 the terminator is converted and counted too: "AB" in code page 1252 returns 3.
    size_t length = sourceBytes == -1 ? std::strlen(source) + 1 : static_cast<size_t>(sourceBytes);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(source);
    size_t written = 0;
    for (size_t at = 0; at < length;) {
        tzplatform::Decoded decoded = codec->decode(bytes + at, length - at);
        if (!decoded.valid && (flags & MB_ERR_INVALID_CHARS) != 0) {
            return tzplatform::Fail(ERROR_NO_UNICODE_TRANSLATION);
        }
        if (targetChars != 0) {
            // The check covers the whole character before anything is copied. Characters copied
            // earlier stay in the target when the call fails.
            if (written + decoded.count > static_cast<size_t>(targetChars)) {
                return tzplatform::Fail(ERROR_INSUFFICIENT_BUFFER);
            }
            std::memcpy(target + written, decoded.units, decoded.count * sizeof(WCHAR));
        }
        written += decoded.count;
        at += decoded.consumed;
    }
    return static_cast<int>(written);
}

// Characters the code page lacks become the default character ("?" unless the caller gives
// one) and set *usedDefaultChar. UTF-8 takes neither and writes U+FFFD for broken UTF-16,
// which WC_ERR_INVALID_CHARS refuses instead. A character is never split at the buffer's end.
extern "C" int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source,
                                          int sourceChars, LPSTR target, int targetBytes,
                                          LPCSTR defaultChar, LPBOOL usedDefaultChar) {
    const Codec* codec = tzplatform::FindCodec(codePage);
    if (codec == nullptr) {
        return tzplatform::Fail(ERROR_INVALID_PARAMETER);
    }
    bool utf8 = codec->codePage == CP_UTF8;
    DWORD allowed = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    if ((flags & ~allowed) != 0) {
        return tzplatform::Fail(ERROR_INVALID_FLAGS);
    }
    if (source == nullptr || sourceChars == 0 || sourceChars < -1 || targetBytes < 0 ||
        (targetBytes > 0 && target == nullptr) ||
        (utf8 && (defaultChar != nullptr || usedDefaultChar != nullptr))) {
        return tzplatform::Fail(ERROR_INVALID_PARAMETER);
    }
    const char* fallback = &tzplatform::kDefaultChar;
    size_t fallbackLength = 1;
    if (defaultChar != nullptr && tzplatform::DefaultCharLength(*codec, defaultChar) != 0) {
        fallback = defaultChar;
        fallbackLength = tzplatform::DefaultCharLength(*codec, defaultChar);
    }
    if (usedDefaultChar != nullptr) {
        *usedDefaultChar = FALSE;
    }
    size_t length =
        sourceChars == -1 ? tzplatform::View(source).size() + 1 : static_cast<size_t>(sourceChars);
    size_t written = 0;
    for (size_t at = 0; at < length;) {
        tzplatform::Encoded encoded = codec->encode(source + at, length - at);
        if (!encoded.valid && (flags & WC_ERR_INVALID_CHARS) != 0) {
            return tzplatform::Fail(ERROR_NO_UNICODE_TRANSLATION);
        }
        const char* bytes = encoded.bytes;
        size_t count = encoded.count;
        // The fallback replaces a whole character. In code page 1252 "A" and a surrogate pair
        // become the two bytes "A?", as the pair consumes both its units at once. The flag is set
        // while measuring as well.
        if (count == 0) {
            bytes = fallback;
            count = fallbackLength;
            if (usedDefaultChar != nullptr) {
                *usedDefaultChar = TRUE;
            }
        }
        if (targetBytes != 0) {
            if (written + count > static_cast<size_t>(targetBytes)) {
                return tzplatform::Fail(ERROR_INSUFFICIENT_BUFFER);
            }
            std::memcpy(target + written, bytes, count);
        }
        written += count;
        at += encoded.consumed;
    }
    return static_cast<int>(written);
}
