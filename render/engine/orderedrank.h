#pragma once
// The recursive ordered matrix: B_n[i][j] = 4 B_(n/2)[i mod n/2][j mod n/2] +
// P2[i / (n/2)][j / (n/2)], B_1 = 0, P2 = {{0, 3}, {2, 1}}.

namespace tzengine {

// The rank of cell (i, j) in B_side, side a power of two. Unrolled: the low bits of i and j
// give the most significant base-4 digits.
constexpr int OrderedRank(int side, int i, int j) {
    constexpr int kBase[2][2] = {{0, 3}, {2, 1}};
    int value = 0;
    for (int half = 1; half < side; half *= 2) {
        value = 4 * value + kBase[(i / half) & 1][(j / half) & 1];
    }
    return value;
}

} // namespace tzengine
