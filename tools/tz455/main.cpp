// tz455: print documents to plotter jobs, inspect and preview jobs.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>

#include "commands.h"

namespace tz455 {
namespace {

// Declared ahead because kCommands points to it, while its definition reaches kCommands again
// through PrintUsage.
int Help(int, char**);

// Both the usage text and the lookup in main read this table, so a new entry is listed and can be
// run without further changes. Names are compared exactly, and the usage keeps this order.
constexpr Command kCommands[] = {
    {"help", "show this text", Help},
    {"tables", "list the tables of a data module", Tables},
    {"inspect", "list the commands of a plotter job", Inspect},
    {"preview", "draw a page of a plotter job as a PNG picture", Preview},
    {"settings",
     "show, check, convert, save and load settings; list the capabilities and the registered "
     "settings",
     Settings},
    {"print", "print a document of empty pages to a plotter job", Print},
    {"maintenance", "write a maintenance command's plotter job", Maintenance},
};

void PrintUsage(std::FILE* out) {
    std::fputs("usage: tz455 COMMAND [options]   (tz455 COMMAND --help for its options)\n\n"
               "commands:\n",
               out);
    for (const Command& command : kCommands) {
        std::fprintf(out, "  %-10s  %s\n", command.name, command.summary);
    }
}

int Help(int, char**) {
    PrintUsage(stdout);
    return 0;
}

// A command that succeeded fails when what it wrote to standard output did not arrive.
int FinishOutput(const char* name, int status) {
    // The C++ stream goes first, as its flush may still hand bytes to stdout. Both streams
    // remember errors, so a write that failed early in the command is noticed here too.
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) {
        std::fprintf(stderr, "tz455 %s: cannot write to standard output: %s\n", name,
                     std::strerror(errno));
        return 1;
    }
    return status;
}

} // namespace
} // namespace tz455

int main(int argc, char** argv) {
    using namespace tz455;
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        return Help(0, nullptr);
    }
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) {
            try {
                // The command sees only what follows its name: for "tz455 inspect job" argc is 3,
                // and run gets a count of 1 and a pointer to "job". An exception from it ends as
                // status 1.
                return FinishOutput(command.name, command.run(argc - 2, argv + 2));
            } catch (const std::exception& error) {
                std::fprintf(stderr, "tz455 %s: %s\n", command.name, error.what());
                return 1;
            }
        }
    }
    std::fprintf(stderr, "tz455: unknown command '%s' (tz455 help lists the commands)\n", argv[1]);
    return 2;
}
