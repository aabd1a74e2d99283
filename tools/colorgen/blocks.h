// The 180 colour table blocks authored from the parameter table.
#pragma once

#include "table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace colorgen {

struct Block {
    uint32_t id = 0;
    std::vector<uint8_t> bytes;
    std::string description; // medium, quality mode and recipe, for the resource script
};

// Blocks in id order, 3328..3507.
std::vector<Block> BuildBlocks(const Table& table);

} // namespace colorgen
