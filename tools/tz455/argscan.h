// The commands' argument scan: options that take the next argument as their value, anything
// else starting with '-' refused, the rest handed on in order.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tz455 {

// Wrong arguments: the command prints its usage and exits with 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ValuedOption {
    std::string_view name;
    std::string* value;
};

// `positional` takes each argument that is no option; it may throw UsageError.
template <typename Positional>
void ScanArguments(int argc, char** argv, std::initializer_list<ValuedOption> options,
                   Positional positional) {
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        std::string* value = nullptr;
        for (const ValuedOption& option : options) {
            value = arg == option.name ? option.value : value;
        }
        if (value != nullptr) {
            if (i + 1 == argc) {
                throw UsageError(std::string(arg) + " needs a value");
            }
            *value = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + std::string(arg));
        } else {
            positional(arg);
        }
    }
}

// The first argument that is no option names the command; the rest are its files.
inline auto CommandThenFiles(std::string& command, std::vector<std::string>& files) {
    return [&command, &files](std::string_view arg) {
        if (command.empty()) {
            command = arg;
        } else {
            files.emplace_back(arg);
        }
    };
}

} // namespace tz455
