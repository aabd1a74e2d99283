// The decomposition of every ROP3 against the operation's own truth table, run on one-bit
// operands: each list must give the ROP3's result on a white destination, and on a black one
// too except where the list is known to assume white.
#include "render/vector/ropsteps.h"

#include "white_only_rops.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tzvector::RopSteps;
using tzvector::StepKind;

using tzrendertest::kWhiteOnlyRops;

int Bit(int rop, int p, int s, int d) {
    // The eight bits of a ROP3 are its results, indexed with the pattern as bit 2, the source as
    // bit 1 and the destination as bit 0. For 0xCC with P 0, S 1, D 0 the index is 2 and 0xCC >> 2
    // is odd, so the source's 1 comes through.
    return rop >> (p << 2 | s << 1 | d) & 1;
}

// The pixel operations between source bit a and brush bit b.
int PixelOperation(int operation, int a, int b) {
    const int na = 1 - a, nb = 1 - b;
    // The position in this table is the operation number, 0 to 16. The index is not range-checked,
    // so a list that uses a new number needs an entry here first.
    const int results[] = {a, 0,  b,  a & nb,  a & b,   b & na, a | nb, a | b, na | b,
                           a, na, nb, na | nb, na & nb, a ^ nb, 1,      a ^ b};
    return results[operation];
}

int Steps(const RopSteps& list, int p, int s, int d) {
    for (int i = 0; i < list.count; ++i) {
        const auto& step = list.steps[i];
        // The step's ROP sees the mixture in place of the source, while the pattern stays the
        // plain brush bit. The result becomes the next step's destination, so the order of the
        // list counts.
        const int source = step.operation == 0 ? s : PixelOperation(step.operation, s, p);
        d = Bit(step.rop, p, source, d);
    }
    return d;
}

TEST(RopSteps, EveryListGivesItsOperation) {
    for (int rop = 0; rop < 256; ++rop) {
        SCOPED_TRACE(rop);
        const RopSteps& list = tzvector::StepsOf(static_cast<BYTE>(rop));
        for (int p = 0; p < 2; ++p) {
            for (int s = 0; s < 2; ++s) {
                EXPECT_EQ(Steps(list, p, s, 1), Bit(rop, p, s, 1))
                    << "white, P " << p << " S " << s;
                if (kWhiteOnlyRops.count(rop) == 0) {
                    EXPECT_EQ(Steps(list, p, s, 0), Bit(rop, p, s, 0))
                        << "black, P " << p << " S " << s;
                }
            }
        }
    }
}

TEST(RopSteps, WhiteOnlyListsDifferOnBlack) {
    for (int rop : kWhiteOnlyRops) {
        SCOPED_TRACE(rop);
        const RopSteps& list = tzvector::StepsOf(static_cast<BYTE>(rop));
        bool differs = false;
        for (int p = 0; p < 2; ++p) {
            for (int s = 0; s < 2; ++s) {
                // One differing operand pair is enough to show that this ROP needs its exemption
                // from the black check above.
                differs = differs || Steps(list, p, s, 0) != Bit(rop, p, s, 0);
            }
        }
        EXPECT_TRUE(differs);
    }
}

TEST(RopSteps, FillStepsTakeTheMixWhosePenFormIsTheirValue) {
    struct Case {
        BYTE rop;
        StepKind kind;
        ULONG mix;
    };
    // 0x12 depends on all three operands (1 only where S is 0 and P differs from D), so no
    // two-operand mix equals it; it is expected as a Source step with R2_COPYPEN.
    const Case kCases[] = {
        {0x00, StepKind::Constant, R2_BLACK},  {0x55, StepKind::Constant, R2_NOT},
        {0xFF, StepKind::Constant, R2_WHITE},  {0x05, StepKind::Pattern, R2_NOTMERGEPEN},
        {0x5A, StepKind::Pattern, R2_XORPEN},  {0xF0, StepKind::Pattern, R2_COPYPEN},
        {0xA0, StepKind::Pattern, R2_MASKPEN}, {0xFA, StepKind::Pattern, R2_MERGEPEN},
        {0x88, StepKind::Source, R2_MASKPEN},  {0xCC, StepKind::Source, R2_COPYPEN},
        {0x66, StepKind::Source, R2_XORPEN},   {0x12, StepKind::Source, R2_COPYPEN},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.rop));
        EXPECT_EQ(tzvector::KindOf(c.rop), c.kind);
        EXPECT_EQ(tzvector::MixOf(c.rop), c.mix);
    }
}

} // namespace
