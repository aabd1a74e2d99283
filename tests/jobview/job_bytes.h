// Hand-written jobs for the tests: string literals with escapes, taken as bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "command.h"
#include "decoder.h"

namespace jobview_test {

inline std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::vector<tzjobview::Command> DecodeAll(std::string_view job) {
    tzjobview::Decoder decoder(Bytes(job));
    std::vector<tzjobview::Command> commands;
    tzjobview::Command command;
    while (decoder.Next(command)) {
        commands.push_back(command);
    }
    return commands;
}

} // namespace jobview_test
