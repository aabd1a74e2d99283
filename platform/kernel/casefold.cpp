/*
 * Folds UTF-16 text to capitals through two fixed tables and compares strings on the folded units,
 * without any locale. Units outside the tables, surrogates among them, compare by their own value.
 */
#include "casefold.h"

namespace tzplatform {
namespace {

// Small letters first to last become their capitals at a fixed distance.
struct ShiftedRange {
    WCHAR first;
    WCHAR last;
    int distance;
};

// 0x00f7, the division sign, is left out because it has no capital. Both sigmas, 0x03c2 and
// 0x03c3, reach 0x03a3, so they compare equal.
constexpr ShiftedRange kShifted[] = {
    {0x0061, 0x007a, -0x20}, {0x00e0, 0x00f6, -0x20}, {0x00f8, 0x00fe, -0x20},
    {0x00ff, 0x00ff, 0x79},  {0x03b1, 0x03c1, -0x20}, {0x03c2, 0x03c2, -0x1f},
    {0x03c3, 0x03c9, -0x20}, {0x0430, 0x044f, -0x20}, {0x0450, 0x045f, -0x50},
    {0xff41, 0xff5a, -0x20},
};

// Capital and small letter side by side; the small one has the given parity.
struct AlternatingRange {
    WCHAR first;
    WCHAR last;
    // Lowest bit of the small letters: with 1, 0x0101 becomes 0x0100; with 0, 0x013a becomes
    // 0x0139.
    WCHAR smallParity;
};

constexpr AlternatingRange kAlternating[] = {
    {0x0100, 0x012f, 1}, {0x0132, 0x0137, 1}, {0x0139, 0x0148, 0}, {0x014a, 0x0177, 1},
    {0x0179, 0x017e, 0}, {0x0460, 0x0481, 1}, {0x048a, 0x04bf, 1},
};

} // namespace

WCHAR UpperCase(WCHAR unit) {
    for (const ShiftedRange& range : kShifted) {
        if (unit >= range.first && unit <= range.last) {
            return static_cast<WCHAR>(unit + range.distance);
        }
    }
    for (const AlternatingRange& range : kAlternating) {
        if (unit >= range.first && unit <= range.last && (unit & 1) == range.smallParity) {
            return static_cast<WCHAR>(unit - 1);
        }
    }
    return unit;
}

// When the common part matches, the shorter string sorts first; callers should use just the sign
// of the result.
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        int difference = int(UpperCase(a[i])) - int(UpperCase(b[i]));
        if (difference != 0) {
            return difference;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace tzplatform
