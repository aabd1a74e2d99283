/*
 * Builds the two threshold arrays as flat byte vectors, line by line. For the stochastic one a
 * VoidFiller is set up from the parameters, hands out every rank from 0 to 16383 once, and turns
 * the ranks into stored levels. Each rank given raises the energy around its cell, and that energy
 * decides where the next rank goes, so the order of the steps is part of the result. The ordered
 * matrix is computed directly, entry by entry.
 */
#include "thresholds.h"

#include "render/engine/orderedrank.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace colorgen {
namespace {

constexpr int kCells = kStochasticSide * kStochasticSide;
constexpr int kLevels = 256;
constexpr int kRanksPerLevel = kCells / kLevels;
constexpr int kTopStored = 254;
constexpr int kRadius = 11; // beyond it the weight is below one unit of kWeightScale
constexpr double kWeightScale = 1099511627776.0; // 2^40

// The SplitMix64 generator: the state advances by an odd constant and the mixing is reversible, so
// the keys drawn in one run are all different. The same seed gives the same array again.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// One added side is enough because callers go at most kRadius outside the array: -11 becomes 117.
int Wrap(int v) {
    return (v + kStochasticSide) % kStochasticSide;
}

class VoidFiller {
public:
    VoidFiller(const StochasticParams& params) {
        const double sigma = params.sigmaPercent / 100.0;
        for (int dy = -kRadius; dy <= kRadius; ++dy) {
            for (int dx = -kRadius; dx <= kRadius; ++dx) {
                const double d2 = dx * dx + dy * dy;
                weight_[dy + kRadius][dx + kRadius] =
                    std::llround(kWeightScale * std::exp(-d2 / (2 * sigma * sigma)));
            }
        }
        uint64_t state = params.seed;
        for (uint64_t& key : tieBreak_) {
            key = SplitMix(state);
        }
        // Lines and values are used as indices without a check, so a line must lie in 0..127 with
        // at most 128 values of 0..255, and be given once.
        for (const FixedLine& fixed : params.fixedLines) {
            for (size_t column = 0; column < fixed.values.size(); ++column) {
                const int cell = fixed.line * kStochasticSide + static_cast<int>(column);
                reserved_[cell] = true;
                fixedByLevel_[fixed.values[column]].push_back(cell);
            }
        }
        // A stored 254 stands for the levels 254 and 255.
        auto& top = fixedByLevel_[kTopStored];
        // With 100 prefix cells of 254, the first 64 stay and the other 36 move to level 255. More
        // than 128 overfill level 255 and are refused below.
        while (top.size() > kRanksPerLevel) {
            fixedByLevel_[kLevels - 1].push_back(top.back());
            top.pop_back();
        }
        for (int level = 0; level < kLevels; ++level) {
            if (fixedByLevel_[level].size() > kRanksPerLevel) {
                throw TableError(0, "the stochastic prefix holds value " + std::to_string(level) +
                                        " more than 64 times");
            }
            // Ordering by random key keeps the ranks within a level from running along the prefix
            // lines.
            std::sort(fixedByLevel_[level].begin(), fixedByLevel_[level].end(),
                      [this](int a, int b) { return tieBreak_[a] < tieBreak_[b]; });
        }
        // Has to follow the reservations, since a reserved cell must not become a row's best.
        for (int row = 0; row < kStochasticSide; ++row) {
            UpdateRowBest(row);
        }
    }

    // Works once per object, because it uses up the free cells. Fixed cells open their level and
    // voids fill it to 64 ranks, so level 2 covers ranks 128 to 191.
    std::vector<uint8_t> Fill() {
        int rank = 0;
        for (int level = 0; level < kLevels; ++level) {
            for (int cell : fixedByLevel_[level]) {
                Take(cell, rank++);
            }
            while (rank < (level + 1) * kRanksPerLevel) {
                Take(LargestVoid(), rank++);
            }
        }
        std::vector<uint8_t> values(kCells);
        for (int cell = 0; cell < kCells; ++cell) {
            // Rank 130 gives 2; ranks 16320 to 16383 would give 255 and are capped to 254.
            values[cell] = static_cast<uint8_t>(std::min(rank_[cell] / kRanksPerLevel, kTopStored));
        }
        return values;
    }

private:
    bool Free(int cell) const { return !taken_[cell] && !reserved_[cell]; }

    // Keys differ between cells, so there is always one winner. While all energies are still zero,
    // the key alone decides.
    bool Better(int a, int b) const {
        return energy_[a] < energy_[b] || (energy_[a] == energy_[b] && tieBreak_[a] < tieBreak_[b]);
    }

    void UpdateRowBest(int row) {
        int best = -1;
        for (int cell = row * kStochasticSide; cell < (row + 1) * kStochasticSide; ++cell) {
            if (Free(cell) && (best < 0 || Better(cell, best))) {
                best = cell;
            }
        }
        rowBest_[row] = best;
    }

    // Compares one candidate per row instead of all 16384 cells; -1 means that no free cell is
    // left.
    int LargestVoid() const {
        int best = -1;
        for (int cell : rowBest_) {
            if (cell >= 0 && (best < 0 || Better(cell, best))) {
                best = cell;
            }
        }
        return best;
    }

    void Take(int cell, int rank) {
        taken_[cell] = true;
        reserved_[cell] = false;
        rank_[cell] = rank;
        const int x = cell % kStochasticSide;
        const int y = cell / kStochasticSide;
        for (int dy = -kRadius; dy <= kRadius; ++dy) {
            const int row = Wrap(y + dy);
            for (int dx = -kRadius; dx <= kRadius; ++dx) {
                energy_[row * kStochasticSide + Wrap(x + dx)] +=
                    weight_[dy + kRadius][dx + kRadius];
            }
        }
        // Energies only grow, so a row keeps its best cell unless that cell was taken or
        // lies in the columns that just grew.
        for (int dy = -kRadius; dy <= kRadius; ++dy) {
            const int row = Wrap(y + dy);
            const int best = rowBest_[row];
            // Columns are measured around the torus: 126 and 2 are 4 apart, not 124.
            const int distance = std::abs(best % kStochasticSide - x);
            if (best >= 0 &&
                (best == cell || std::min(distance, kStochasticSide - distance) <= kRadius)) {
                UpdateRowBest(row);
            }
        }
    }

    int64_t weight_[2 * kRadius + 1][2 * kRadius + 1] = {};
    std::vector<uint64_t> tieBreak_ = std::vector<uint64_t>(kCells);
    // Whole numbers keep sums exact, so equal energies really compare equal. A cell receives at
    // most 529 weights of up to 2^40, far below the 64-bit limit.
    std::vector<int64_t> energy_ = std::vector<int64_t>(kCells);
    std::vector<uint8_t> taken_ = std::vector<uint8_t>(kCells);
    std::vector<uint8_t> reserved_ = std::vector<uint8_t>(kCells);
    std::vector<int> rank_ = std::vector<int>(kCells);
    // The free cell of least energy in each row, or -1 for a row without one; Take must keep this
    // true.
    std::vector<int> rowBest_ = std::vector<int>(kStochasticSide, -1);
    std::vector<std::vector<int>> fixedByLevel_ = std::vector<std::vector<int>>(kLevels);
};

} // namespace

std::vector<uint8_t> BuildStochasticArray(const StochasticParams& params) {
    return VoidFiller(params).Fill();
}

std::vector<uint8_t> BuildOrderedMatrix() {
    std::vector<uint8_t> matrix;
    for (int i = 0; i < kStoredOrderedSide; ++i) {
        for (int j = 0; j < kStoredOrderedSide; ++j) {
            // Entry (i, j) ends up at i * kStoredOrderedSide + j.
            matrix.push_back(static_cast<uint8_t>(
                std::min(tzengine::OrderedRank(kStoredOrderedSide, i, j), kTopStored)));
        }
    }
    return matrix;
}

} // namespace colorgen
