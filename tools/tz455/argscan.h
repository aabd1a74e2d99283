// The commands' argument scan: options that take the next argument as their value, anything
// else starting with '-' refused, the rest handed on in order.
#pragma once

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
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

// A command's arguments read by `parse` into `options`: --help (or -h) anywhere prints the
// usage and the help and ends the command with 0; wrong arguments print the reason and the
// usage and end it with 2. Nothing when the command goes on.
template <typename Options, typename Parse>
std::optional<int> ReadArguments(const char* command, int argc, char** argv, const char* usage,
                                 const char* help, Parse parse, Options& options) {
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s%s", usage, help);
            return 0;
        }
    }
    try {
        options = parse(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "%s: %s\n%s", command, error.what(), usage);
        return 2;
    }
    return std::nullopt;
}

} // namespace tz455
