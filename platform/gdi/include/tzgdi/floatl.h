// A FLOATL holds a float, though 32-bit x86 declares the type as the float's bits in a DWORD:
// values cross it by their bits on both lanes.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <cstring>

namespace tzgdi {

inline double FloatOf(FLOATL value) {
    static_assert(sizeof(FLOATL) == sizeof(float));
    float f = 0;
    std::memcpy(&f, &value, sizeof f);
    return f;
}

inline FLOATL FloatL(double value) {
    const auto f = static_cast<float>(value);
    FLOATL bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

} // namespace tzgdi
