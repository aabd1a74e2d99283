// The nearest entry of an indexed palette to RGB colours (0x00BBGGRR), by the sum of squared
// component differences, the lowest index among equals: exact for every colour, and fast for
// the many colours of an image.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace tzgdi {

class NearestEntry {
public:
    // Throws std::bad_alloc.
    explicit NearestEntry(std::vector<ULONG> entries);

    ULONG Of(ULONG colour) {
        colour &= 0xFFFFFF;
        return greyRamp_ ? GreyOf(colour) : Searched(colour);
    }

private:
    struct Cube {
        uint32_t first = 0;
        uint32_t count = 0; // 0 until the cube's candidates are known
    };
    struct Remembered {
        ULONG colour = kNothing;
        ULONG index = 0;
    };
    static constexpr ULONG kNothing = 0xFFFFFFFF;

    // 3 (i - s / 3)^2 plus a constant, s the components' sum: least at the integer nearest
    // s / 3, which is never halfway.
    static ULONG GreyOf(ULONG colour) {
        return ((colour & 0xFF) + (colour >> 8 & 0xFF) + (colour >> 16 & 0xFF) + 1) / 3;
    }
    ULONG Searched(ULONG colour);
    const Cube& CandidatesOf(ULONG colour);

    std::vector<ULONG> entries_;
    // Entry i is the grey (i, i, i) for all 256: the nearest is the rounded mean.
    bool greyRamp_ = false;
    // For each cube of 8 x 8 x 8 colours, the entries that can be nearest to one of its
    // colours: those no farther from the cube than the farthest corner of some entry.
    std::vector<Cube> cubes_;
    std::vector<ULONG> candidates_;
    // Colours asked for lately, by a hash of the colour.
    std::vector<Remembered> remembered_;
};

} // namespace tzgdi
