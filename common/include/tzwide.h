// UTF-16 text on both lanes: WCHAR is wchar_t on Windows and char16_t natively, both 16-bit.
// TZW is the one way to write a UTF-16 literal.
#pragma once

#ifdef _WIN32
#define TZW_(s) L##s
#else
#define TZW_(s) u##s
#endif
#define TZW(s) TZW_(s)
