// tz455 settings save and load: setup-parameter files (.KPF), as the Option page's "Save" and
// "Load" write and read them, for a printer of the native spooler whose driver is the built
// modules.
#include "argscan.h"
#include "commands.h"

#include "devmodefile.h"
#include "modules.h"
#include "outputfile.h"
#include "setup_file.h"
#include "spool_printer.h"
#include "text.h"
#include "tzdataaccess/devmode.h"
#include "tzhost/host.h"
#include "tzhost/jobdevmode.h"
#include "tzkpf/kpf.h"
#include "tzwide.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tz455 {
namespace {

// Saves print settings to a setup-parameter file or loads them from one, in both cases by building
// a job DEVMODE with the render driver. SetupFiles parses the arguments and opens the output, then
// Run chooses a settings step, registers a printer, loads the render module and has
// BuildJobDevmode apply the step. The two commands differ in that step and in what is written at
// the end: load writes the DEVMODE itself, save the file that tzkpf makes from it.
constexpr const char* kUsage = "usage: tz455 settings save FILE.KPF [DEVMODE] [options]\n"
                               "       tz455 settings load FILE.KPF --out DEVMODE [options]\n";
constexpr const char* kHelp =
    "\n"
    "Setup-parameter files keep the print settings with the registered settings of every\n"
    "media type, as the Option page's \"Save\" and \"Load\" buttons write and read them:\n"
    "  save  writes the printer's defaults, or the settings of the DEVMODE file, to FILE.KPF\n"
    "        (a file is replaced only when it is complete)\n"
    "  load  puts the settings of FILE.KPF over the printer's defaults and writes the DEVMODE\n"
    "        the driver builds from them to DEVMODE; a damaged, truncated, newer or other\n"
    "        model's file is refused with the driver's message and what is wrong\n"
    "options:\n"
    "  --render-module PATH  the render module (default: the build's, beside this tool)\n"
    "  --data-module PATH    the data module (default: the build's, beside this tool)\n"
    "Exit code 0 when the file was written, 1 when a file cannot be read, loaded or written, 2\n"
    "for wrong arguments.\n";

struct Options {
    std::string command;
    std::vector<std::string> files;
    std::string out;
    std::string render;
    std::string data;
};

// Does not check the command word: whatever is not save is treated as load. That holds because
// Settings calls SetupFiles only when the first argument is one of the two.
Options Parse(int argc, char** argv) {
    Options options;
    ScanArguments(argc, argv,
                  {{"--out", &options.out},
                   {"--render-module", &options.render},
                   {"--data-module", &options.data}},
                  CommandThenFiles(options.command, options.files));
    const bool save = options.command == "save";
    // save takes the file to write and perhaps a DEVMODE; load takes exactly the file to read.
    if (options.files.empty() || options.files.size() > (save ? 2u : 1u)) {
        throw UsageError("wrong number of files for " + options.command);
    }
    // True in the two wrong cases at once: save with --out, and load without it.
    if (save == !options.out.empty()) {
        throw UsageError(save ? "--out belongs to load" : "load needs --out DEVMODE");
    }
    return options;
}

// A DEVMODE file's settings over the printer's defaults, through the builder.
void PutDevmode(const std::string& path, const std::vector<BYTE>& bytes, DriverDevmode* devmode,
                PrinterInfoRec* info) {
    // A copy is needed because the builder writes to devmode while it still reads the defaults.
    const DriverDevmode defaults = *devmode;
    tzaccess::FormsList forms{};
    const INT built =
        tzaccess::BuildDevmodeFrom(devmode, reinterpret_cast<const DEVMODEW*>(bytes.data()),
                                   &defaults.dm, nullptr, info, &forms);
    // Freed before the result is looked at, so the list is released on failure too.
    tzaccess::FreeForms(&forms);
    if (!built) {
        throw std::runtime_error("the printer's data module offers no paper for " + path);
    }
}

int Run(const Options& options, OutputFile& output) {
    const std::string render =
        options.render.empty() ? BuiltModule("render", "TZ455GFX.so") : options.render;
    const std::string data =
        options.data.empty() ? BuiltModule("data", "TZ455DAT.so") : options.data;
    RequireFile(render, "render module");
    RequireFile(data, "data module");
    // The settings step stays unset for save without a DEVMODE file, and the printer's defaults
    // are what gets saved.
    tzhost::JobOptions job;
    const std::string& kpf = options.files[0];
    if (options.command == "load") {
        job.settings = SetupFileSettings(kpf);
    } else if (options.files.size() == 2) {
        const std::string& path = options.files[1];
        // The path and the bytes are held by value, so the step does not depend on this block's
        // variables when it runs later. The file is read here, so an unreadable one ends the run
        // before the printer is registered.
        job.settings = [path, bytes = ReadDevmode(path)](DriverDevmode* devmode,
                                                         PrinterInfoRec* info) {
            PutDevmode(path, bytes, devmode, info);
        };
    }
    // The printer and the render driver are locals of Run because the build below uses the handles
    // of both.
    const SpoolPrinter printer(TZW("TZ-455Pro"), render, data);
    const tzhost::RenderDriver driver(Wide(render.c_str()));
    const auto devmode = tzhost::BuildJobDevmode(printer.Handle(), driver.Module(), job);
    // The report goes to standard error when the file's bytes take standard output.
    std::FILE* report = output.IsStandardOutput() ? stderr : stdout;
    if (options.command == "load") {
        output.Write(devmode.get(), sizeof *devmode);
        output.Commit();
        std::fprintf(report, "wrote %s (%zu bytes) from the settings of %s\n",
                     output.Name().c_str(), sizeof *devmode, kpf.c_str());
        return 0;
    }
    const std::vector<BYTE> file = tzkpf::SaveSettings(*devmode);
    output.Write(file.data(), file.size());
    output.Commit();
    // Adds up the counts of all media types for the report: counts of 2, 0 and 3 give 5 registered
    // settings.
    int settings = 0;
    for (SHORT count : devmode->SettingCounts) {
        settings += count;
    }
    std::fprintf(report, "wrote %s (%zu bytes, %d registered settings)\n", output.Name().c_str(),
                 file.size(), settings);
    return 0;
}

} // namespace

int SetupFiles(int argc, char** argv) {
    Options options;
    if (const auto ended =
            ReadArguments("tz455 settings", argc, argv, kUsage, kHelp, Parse, options)) {
        return *ended;
    }
    // The output is the first file for save but --out for load, so the inputs start one file later
    // for save. "save A.KPF B" has B as its input, and "load A.KPF --out B" has A.KPF.
    const bool save = options.command == "save";
    const std::vector<std::string> inputs(options.files.begin() + (save ? 1 : 0),
                                          options.files.end());
    OutputFile output(save ? options.files[0] : options.out, inputs);
    return Run(options, output);
}

} // namespace tz455
