// Three-operand raster operations as the steps the plotter's merge control can carry: fills
// with the brush (pattern steps) or without one (constant steps), and pictures of the source
// whose pixels are first combined with the brush colour (source steps).
#pragma once

#include <windows.h>

namespace tzvector {

enum class StepKind : BYTE { Source, Pattern, Constant };

struct RopStep {
    BYTE rop;       // the merge value the step runs under
    BYTE operation; // the pixel operation between source pixel and brush (source steps)
};

constexpr int kMaxRopSteps = 3;

// In the order they run, each on the destination the previous one left.
struct RopSteps {
    RopStep steps[kMaxRopSteps];
    int count;
};

// The steps of a ROP3; none for 0xAA, which leaves the destination as it is. Most lists give
// the operation's result on every destination, some only on a white one.
const RopSteps& StepsOf(BYTE rop3);

// Whether the ROP's result changes with the source, or with the brush.
constexpr bool ReadsSource(BYTE rop) {
    return ((rop >> 2 ^ rop) & 0x33) != 0;
}
constexpr bool ReadsBrush(BYTE rop) {
    return ((rop >> 4 ^ rop) & 0x0F) != 0;
}

// What a step's ROP reads besides the destination: the source, the brush, or neither.
constexpr StepKind KindOf(BYTE stepRop) {
    return ReadsSource(stepRop)  ? StepKind::Source
           : ReadsBrush(stepRop) ? StepKind::Pattern
                                 : StepKind::Constant;
}

// The mix (R2_*) whose pen form gives a fill step's merge value.
ULONG MixOf(BYTE stepRop);

} // namespace tzvector
