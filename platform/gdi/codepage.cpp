// The engine's code-page services for a driver: the system's code pages and UTF-16 to ANSI.
#include <windows.h>
#include <winddi.h>

namespace {

constexpr USHORT kJapanese = 932;
constexpr USHORT kUsOem = 437;

bool IsHighSurrogate(WCHAR c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

} // namespace

extern "C" VOID APIENTRY EngGetCurrentCodePage(PUSHORT OemCodePage, PUSHORT AnsiCodePage) {
    const auto ansi = static_cast<USHORT>(GetACP());
    if (AnsiCodePage != nullptr) {
        *AnsiCodePage = ansi;
    }
    if (OemCodePage != nullptr) {
        *OemCodePage = ansi == kJapanese ? kJapanese : kUsOem;
    }
}

// Sizes are bytes on both sides. Converts as many whole characters as fit and returns the
// bytes written, or -1 when the arguments are unusable.
extern "C" INT APIENTRY EngWideCharToMultiByte(UINT CodePage, LPWSTR WideCharString,
                                               INT BytesInWideCharString, LPSTR MultiByteString,
                                               INT BytesInMultiByteString) {
    if (WideCharString == nullptr || MultiByteString == nullptr || BytesInWideCharString < 0 ||
        BytesInMultiByteString < 0) {
        return -1;
    }
    const int chars = BytesInWideCharString / static_cast<int>(sizeof(WCHAR));
    int written = 0;
    for (int i = 0; i < chars;) {
        const int units = IsHighSurrogate(WideCharString[i]) && i + 1 < chars ? 2 : 1;
        CHAR bytes[8];
        const int n = WideCharToMultiByte(CodePage, 0, WideCharString + i, units, bytes,
                                          sizeof bytes, nullptr, nullptr);
        if (n <= 0 || n > BytesInMultiByteString - written) {
            break;
        }
        for (int k = 0; k < n; ++k) {
            MultiByteString[written++] = bytes[k];
        }
        i += units;
    }
    return written;
}
