// tz455ppd: writes the plotter's PPD, made from the data module's tables, for a CUPS queue
// whose filter is rastertotz455.
#include "plotter.h"
#include "ppd.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

namespace {

constexpr char kUsage[] =
    "usage: tz455ppd [--filter PROGRAM] [--modules DIR] [-o FILE]\n"
    "\n"
    "Writes the PPD of the plotter, made from the data module's tables (papers, quality\n"
    "modes, media types, colour modes, dithers, sources), to FILE or standard output.\n"
    "\n"
    "options:\n"
    "  --filter PROGRAM  the filter as the PPD names it (default rastertotz455, in CUPS'\n"
    "                    filter folder)\n"
    "  --modules DIR     the folder of TZ455GFX.so and TZ455DAT.so (default: the installed\n"
    "                    ones, else the build's)\n"
    "  -o FILE           the PPD file to write\n"
    "\n"
    "Exit status: 0 when the PPD was written, 1 when it could not be made, 2 for bad\n"
    "arguments.\n";

struct Args {
    std::string filter = "rastertotz455";
    std::string modules;
    std::string output;
};

// Options are taken strictly in pairs, name then value, so a name left without a value fails. When
// an option is repeated, the later value wins. An empty value is refused for --filter and -o but
// accepted for --modules, where it equals the default.
bool Parse(int argc, char** argv, Args* args) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Tested before the name is even compared, which keeps the argv[++i] below inside the
        // array.
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--filter" && !value.empty()) {
            args->filter = value;
        } else if (arg == "--modules") {
            args->modules = value;
        } else if (arg == "-o" && !value.empty()) {
            args->output = value;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Help counts only as the sole argument. Beside other arguments it reaches Parse as an unknown
    // option and ends with status 2.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Args args;
    if (!Parse(argc, argv, &args)) {
        std::fprintf(stderr, "tz455ppd: bad arguments\n\n%s", kUsage);
        return 2;
    }
    try {
        const tzcups::Plotter plotter(tzcups::FindModules(args.modules), "TZ-455Pro", -1);
        // The whole text is built in memory before any output is opened, so an exception from the
        // tables leaves an existing PPD as it was.
        const std::string ppd = tzcups::MakePpd(plotter, args.filter);
        if (args.output.empty()) {
            std::fwrite(ppd.data(), 1, ppd.size(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        // The text goes to a neighbour of the target first, "x.ppd.partial" for "x.ppd", and takes
        // the real name only once complete. Being in the same folder keeps the rename within one
        // file system.
        const std::string partial = args.output + ".partial";
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << ppd;
        // Closing writes out what is still buffered and records a failure in the stream state, so
        // it has to come before the test of file. The rename is tried only when that state is
        // good.
        file.close();
        if (!file || std::rename(partial.c_str(), args.output.c_str()) != 0) {
            std::remove(partial.c_str());
            std::fprintf(stderr, "tz455ppd: cannot write %s\n", args.output.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tz455ppd: %s\n", e.what());
        return 1;
    }
    return 0;
}
