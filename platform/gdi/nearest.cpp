/*
 * Finds the palette entry nearest to a colour without measuring every entry each time. A search
 * first tries a hash slot of recent answers, then measures only the candidates of the colour's
 * cube, which are worked out at the first colour that falls into that cube and then kept. Lookups
 * change this state without a lock, so callers must not search one object from two threads at
 * once.
 */
#include "nearest.h"

#include <algorithm>

namespace tzgdi {
namespace {

constexpr int kCubeBits = 5;
constexpr int kCubeSide = 1 << (8 - kCubeBits);
constexpr int kRememberedBits = 12;
constexpr ULONG kGreyLevels = 256;
constexpr ULONG kGreyStep = 0x010101;

int Component(ULONG colour, int channel) {
    return static_cast<int>((colour >> (8 * channel)) & 0xFF);
}

int Distance(ULONG a, ULONG b) {
    int sum = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const int d = Component(a, channel) - Component(b, channel);
        sum += d * d;
    }
    return sum;
}

// Keeps the top five bits of each component: 0x10FF08 has 8, 255 and 16, which become 1, 31 and 2,
// so the cube is 1 + 31 * 32 + 2 * 1024 = 3041.
ULONG CubeOf(ULONG colour) {
    ULONG cube = 0;
    for (int channel = 0; channel < 3; ++channel) {
        cube |= ULONG(Component(colour, channel) >> (8 - kCubeBits)) << (kCubeBits * channel);
    }
    return cube;
}

// The least and the greatest distance of an entry to the colours of a cube.
struct Reach {
    int least = 0;
    int most = 0;
};

Reach ReachOf(ULONG entry, ULONG cube) {
    Reach reach;
    for (int channel = 0; channel < 3; ++channel) {
        const int low =
            static_cast<int>((cube >> (kCubeBits * channel)) & ((1 << kCubeBits) - 1)) * kCubeSide;
        const int high = low + kCubeSide - 1;
        const int e = Component(entry, channel);
        // For a side from 16 to 23, a component of 30 lies 7 outside and at most 14 away; one of
        // 20 lies 0 outside and at most 4 away.
        const int outside = e < low ? low - e : e > high ? e - high : 0;
        const int farthest = std::max(e - low, high - e);
        reach.least += outside * outside;
        reach.most += farthest * farthest;
    }
    return reach;
}

size_t RememberedSlot(ULONG colour) {
    return (colour * 2654435761u) >> (32 - kRememberedBits) & ((1u << kRememberedBits) - 1);
}

bool IsGreyRamp(const std::vector<ULONG>& entries) {
    if (entries.size() != kGreyLevels) {
        return false;
    }
    for (ULONG i = 0; i < kGreyLevels; ++i) {
        if ((entries[i] & 0xFFFFFF) != i * kGreyStep) {
            return false;
        }
    }
    return true;
}

} // namespace

NearestEntry::NearestEntry(std::vector<ULONG> entries)
    : entries_(std::move(entries)), greyRamp_(IsGreyRamp(entries_)),
      cubes_(size_t{1} << (3 * kCubeBits)), remembered_(size_t{1} << kRememberedBits) {}

const NearestEntry::Cube& NearestEntry::CandidatesOf(ULONG colour) {
    const ULONG cube = CubeOf(colour);
    Cube& found = cubes_[cube];
    if (found.count != 0) {
        return found;
    }
    std::vector<Reach> reaches(entries_.size());
    int bound = INT32_MAX;
    for (size_t i = 0; i < entries_.size(); ++i) {
        reaches[i] = ReachOf(entries_[i], cube);
        bound = std::min(bound, reaches[i].most);
    }
    found.first = static_cast<uint32_t>(candidates_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        // An entry beyond the bound loses, for every colour of the cube, to the entry that set the
        // bound. Equality stays in because a tie may go to the lower index.
        if (reaches[i].least <= bound) {
            candidates_.push_back(static_cast<ULONG>(i));
        }
    }
    found.count = static_cast<uint32_t>(candidates_.size() - found.first);
    return found;
}

ULONG NearestEntry::Searched(ULONG colour) {
    Remembered& slot = remembered_[RememberedSlot(colour)];
    if (slot.colour == colour) {
        return slot.index;
    }
    const Cube& cube = CandidatesOf(colour);
    // Taken only after CandidatesOf, which may grow candidates_ and move its storage.
    const ULONG* candidate = &candidates_[cube.first];
    ULONG best = candidate[0];
    int bestDistance = Distance(entries_[best], colour);
    // Candidates are in ascending index order, so the strict comparison keeps the lowest index
    // among equals, and a distance of 0 can end the search.
    for (uint32_t i = 1; i < cube.count && bestDistance != 0; ++i) {
        const int d = Distance(entries_[candidate[i]], colour);
        if (d < bestDistance) {
            best = candidate[i];
            bestDistance = d;
        }
    }
    slot = {colour, best};
    return best;
}

} // namespace tzgdi
