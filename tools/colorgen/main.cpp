// colorgen: authors the colour table blocks and the threshold arrays from the colour
// engineer's parameter table.

#include "outputs.h"
#include "table.h"

#include <cstring>
#include <fstream>
#include <iostream>

namespace {

constexpr int kExitTable = 1;
constexpr int kExitUsage = 2;
constexpr int kExitWrite = 3;

constexpr char kUsage[] =
    "usage: colorgen TABLE ROOT\n"
    "\n"
    "Reads the colour parameter table TABLE and writes under the folder ROOT:\n"
    "  data/resources/colour/<id>.bin   the 180 colour table blocks, ids 3328..3507\n"
    "  data/resources/colour/blocks.rc  their resource script\n"
    "  render/resources/halftone/stochastic128.inc, ordered16.inc  the threshold arrays\n"
    "The output depends on the table only. Exit codes: 0 done, 1 fault in the table,\n"
    "2 wrong arguments, 3 a file could not be written.\n";

} // namespace

int main(int argc, char** argv) {
    // Help that was asked for goes to standard output with exit code 0, while wrong arguments
    // print the same text to standard error and fail.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 3) {
        std::cerr << kUsage;
        return kExitUsage;
    }
    const char* tablePath = argv[1];
    std::ifstream in(tablePath);
    // An unreadable table shares its exit code with a faulty one.
    if (!in) {
        std::cerr << "colorgen: cannot read " << tablePath << "\n";
        return kExitTable;
    }
    std::vector<colorgen::OutputFile> files;
    try {
        // All contents are built in memory before anything is written, so a fault in the table
        // leaves the files under ROOT untouched.
        files = colorgen::BuildOutputs(colorgen::ParseTable(in));
    } catch (const colorgen::TableError& error) {
        std::cerr << "colorgen: " << tablePath;
        if (error.line() > 0) {
            std::cerr << ":" << error.line();
        }
        std::cerr << ": " << error.what() << "\n";
        return kExitTable;
    }
    try {
        colorgen::WriteOutputs(files, argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "colorgen: " << error.what() << "\n";
        return kExitWrite;
    }
    return 0;
}
