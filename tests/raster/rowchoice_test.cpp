/*
 * Checks how the next row's encoding is picked, for picture rows between raw and run-length form
 * and for direct colour rows between raw and a delta against the row before. Each case passes the
 * current method in and compares the switch to announce, the method afterwards and the bytes to
 * send. Unlike the engine's rows, the switch command's own length plays no part in these choices.
 */
#include "render/raster/rowchoice.h"

#include "render/raster/rowcodec.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using tzraster::kNoMethod;
using tzraster::RowTransfer;

// The data may point into the row or into the scratch buffer, so it is copied while both are
// alive.
Bytes Sent(const RowTransfer& t) {
    return Bytes(t.data, t.data + t.size);
}

struct Case {
    const char* name;
    int modeIn;
    Bytes row;
    int switchTo;
    int modeOut;
    Bytes sent;
};

TEST(ChoosePictureRow, SendsRawOnlyWhenStrictlyShorter) {
    // Three different bytes pack to 4, so raw wins. The pair 5 5 packs to 2, a tie that stays
    // encoded. Nine sevens pack to 0xF8, a run of nine, and the value.
    const Case cases[] = {
        {"no ink keeps the method", 2, Bytes(6, 0), kNoMethod, 2, {}},
        {"no ink in method 0", 0, Bytes(6, 0), kNoMethod, 0, {}},
        {"raw shorter switches to 0", 2, {1, 2, 3}, 0, 0, {1, 2, 3}},
        {"raw shorter in method 0", 0, {1, 2, 3}, kNoMethod, 0, {1, 2, 3}},
        {"equal lengths stay encoded", 2, {5, 5}, kNoMethod, 2, {0xFF, 5}},
        {"encoded shorter switches to 2", 0, Bytes(9, 7), 2, 2, {0xF8, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes packed(tzraster::PackRowBound(c.row.size()));
        int mode = c.modeIn;
        const RowTransfer t =
            tzraster::ChoosePictureRow(c.row.data(), c.row.size(), packed.data(), mode);
        EXPECT_EQ(t.switchTo, c.switchTo);
        EXPECT_EQ(mode, c.modeOut);
        EXPECT_EQ(Sent(t), c.sent);
    }
}

struct DirectCase {
    const char* name;
    int modeIn;
    Bytes seed; // empty: the first row
    Bytes row;
    size_t capacity;
    int switchTo;
    int modeOut;
    Bytes sent;
};

TEST(ChooseDirectColourRow, DeltaWhenNoLongerThanRaw) {
    const Bytes row = {10, 20, 30, 40, 50, 60};
    // A delta command byte holds the replaced count less one in its top three bits and the
    // distance skipped in the low five. So 0x02, 30 skips two bytes and replaces one. Changing 1,
    // 0, 2, 0, 3 takes three such pairs, 6 bytes against 5 raw. In the last case six changed bytes
    // need 7, over the capacity of 4.
    const DirectCase cases[] = {
        {"first row raw after a method command", 0, {}, row, 64, 0, 0, row},
        {"identical row: empty delta", 0, row, row, 64, 3, 3, {}},
        {"identical row already in method 3", 3, row, row, 64, kNoMethod, 3, {}},
        {"one byte changed", 3, {10, 20, 31, 40, 50, 60}, row, 64, kNoMethod, 3, {0x02, 30}},
        {"delta as long as raw", 0, Bytes(4, 0), {1, 0, 2, 0}, 64, 3, 3, {0x00, 1, 0x01, 2}},
        {"delta longer than raw", 3, Bytes(5, 0), {1, 0, 2, 0, 3}, 64, 0, 0, {1, 0, 2, 0, 3}},
        {"capacity overflow", 3, Bytes(6, 0), row, 4, 0, 0, row},
    };
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes delta(c.capacity);
        int mode = c.modeIn;
        const RowTransfer t =
            tzraster::ChooseDirectColourRow(c.seed.empty() ? nullptr : c.seed.data(), c.row.data(),
                                            c.row.size(), delta.data(), c.capacity, mode);
        EXPECT_EQ(t.switchTo, c.switchTo);
        EXPECT_EQ(mode, c.modeOut);
        EXPECT_EQ(Sent(t), c.sent);
    }
}

} // namespace
