/*
 * Defines the two threshold arrays, pulling their cell values in as initialiser text at compile
 * time.
 */
#include "render/engine/thresholds.h"

namespace tzengine {

const uint8_t kStochasticThresholds[kStochasticSide * kStochasticSide] = {
#include "halftone/stochastic128.inc"
};

const uint8_t kStoredOrderedThresholds[kStoredOrderedSide * kStoredOrderedSide] = {
#include "halftone/ordered16.inc"
};

} // namespace tzengine
