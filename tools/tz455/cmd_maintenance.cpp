// tz455 maintenance: the Utility page's maintenance commands, each a job of its own with its
// document name, through a printer of the native spooler whose driver is the built modules.
#include "argscan.h"
#include "commands.h"

#include "modules.h"
#include "outputfile.h"
#include "spool_printer.h"
#include "text.h"
#include "tzdataaccess/maintenance.h"
#include "tzhost/errortext.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <winspool.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tz455 {
namespace {

constexpr const char* kUsage =
    "usage: tz455 maintenance head-cleaning|nozzle-check|settings-plot|palette-plot -o JOB\n"
    "                         [options]\n";
constexpr const char* kHelp =
    "\n"
    "Writes the job the Utility page sends the plotter for one of its maintenance commands:\n"
    "  head-cleaning  \"Head Cleaning\": the print heads are cleaned\n"
    "  nozzle-check   \"Nozzle Check\": the nozzle check pattern is plotted\n"
    "  settings-plot  \"Plotter Settings\": the plotter's settings are plotted\n"
    "  palette-plot   \"Color Palette\": the colour palette pattern is plotted\n"
    "Each job is one page of the command's 20 bytes, with the command's document name.\n"
    "options:\n"
    "  -o, --output JOB     the job file to write, - for standard output (a file is replaced\n"
    "                       only when the job is complete)\n"
    "  --printer NAME       the printer's name (default \"TZ-455Pro\")\n"
    "  --render-module PATH the render module (default: the build's, beside this tool)\n"
    "  --data-module PATH   the data module (default: the build's, beside this tool)\n"
    "Exit code 0 when the job was written, 1 when it could not be, 2 for wrong arguments.\n";

// An empty module path stands for the build's own module, and a null command for none given yet.
struct Options {
    const tzaccess::MaintenanceCommand* command = nullptr;
    std::string output;
    std::string printer = "TZ-455Pro";
    std::string render;
    std::string data;
};

// The loop runs by reference so that the returned pointer leads into the table itself, not to a
// copy. An unknown name throws, so the result is never null.
const tzaccess::MaintenanceCommand* Find(std::string_view name) {
    for (const tzaccess::MaintenanceCommand& command : tzaccess::kMaintenanceCommands) {
        if (name == command.name) {
            return &command;
        }
    }
    throw UsageError("unknown maintenance command '" + std::string(name) + "'");
}

// Both spellings of the output option write to one string, and the last one given wins. The checks
// wait until the scan is over because options and command may come in any order.
Options Parse(int argc, char** argv) {
    Options options;
    ScanArguments(argc, argv,
                  {{"-o", &options.output},
                   {"--output", &options.output},
                   {"--printer", &options.printer},
                   {"--render-module", &options.render},
                   {"--data-module", &options.data}},
                  [&](std::string_view arg) {
                      // Even the same command given twice is refused.
                      if (options.command != nullptr) {
                          throw UsageError("one maintenance command at a time");
                      }
                      options.command = Find(arg);
                  });
    if (options.command == nullptr) {
        throw UsageError("no maintenance command given");
    }
    if (options.output.empty()) {
        throw UsageError("-o JOB is missing");
    }
    if (options.printer.empty()) {
        throw UsageError("--printer wants a name");
    }
    return options;
}

// The page's spooler calls: a document of one page holding the command.
void Send(HANDLE printer, const tzaccess::MaintenanceCommand& command) {
    // The structure wants a writable name, hence the cast. The two nulls name no output file and
    // leave the data type to the printer's default.
    DOC_INFO_1W document{const_cast<LPWSTR>(command.document), nullptr, nullptr};
    DWORD written = 0;
    if (StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&document)) == 0) {
        throw std::runtime_error("the spooler refused the document: " +
                                 tzhost::ErrorText(GetLastError()));
    }
    // The chain stops at the first call that fails, and a short write counts as a failure even
    // when WritePrinter reports success.
    const bool sent = StartPagePrinter(printer) &&
                      WritePrinter(printer, const_cast<char*>(command.bytes),
                                   tzaccess::kMaintenanceSize, &written) &&
                      written == tzaccess::kMaintenanceSize && EndPagePrinter(printer);
    // Read before EndDocPrinter, which may replace the error of the call that failed.
    const DWORD error = GetLastError();
    // EndDocPrinter comes first in the condition so that the document is closed even after a
    // failed write. If the page was sent, the error is the one from closing; otherwise it is the
    // one kept above.
    if (!EndDocPrinter(printer) || !sent) {
        throw std::runtime_error("the spooler could not write the job: " +
                                 tzhost::ErrorText(sent ? GetLastError() : error));
    }
}

} // namespace

// Sends one command through a temporary route: printer, output file, document, then a check of the
// spooler's record. Wrong arguments return 2 through ReadArguments, while later failures are
// thrown to the caller.
int Maintenance(int argc, char** argv) {
    Options options;
    if (const auto ended =
            ReadArguments("tz455 maintenance", argc, argv, kUsage, kHelp, Parse, options)) {
        return *ended;
    }
    OutputFile output(options.output, {});
    const std::string render =
        options.render.empty() ? BuiltModule("render", "TZ455GFX.so") : options.render;
    const std::string data =
        options.data.empty() ? BuiltModule("data", "TZ455DAT.so") : options.data;
    // Both modules are checked before a printer is set up with them, so the message can say which
    // one is the trouble.
    RequireFile(render, "render module");
    RequireFile(data, "data module");
    const SpoolPrinter printer(Wide(options.printer.c_str()), render, data);
    // The redirection has to be in place before Send starts the document.
    if (!tzspool::SendJobsToFile(printer.Name(), Wide(output.WritePath().c_str()))) {
        throw std::runtime_error("cannot send the job to " + output.Name());
    }
    // Parse has refused a missing command, so the pointer is set here.
    Send(printer.Handle(), *options.command);
    // Successful calls in Send are not taken as proof: the last job in the printer's list must
    // also be uncancelled and hold exactly the command's size.
    const std::vector<tzspool::Job> jobs = tzspool::Jobs(printer.Name());
    if (jobs.empty() || jobs.back().cancelled ||
        jobs.back().written != tzaccess::kMaintenanceSize) {
        throw std::runtime_error("cannot write " + output.Name() +
                                 ": the spooler could not write the job");
    }
    // Reached only after the job has passed the checks, since every failure above leaves by an
    // exception.
    output.Commit();
    // When the job itself goes to standard output, the report moves to standard error so that its
    // text does not mix with the job's bytes.
    std::fprintf(output.IsStandardOutput() ? stderr : stdout, "wrote %s: \"%s\", %zu bytes\n",
                 output.Name().c_str(), Utf8(jobs.back().document.c_str(), 64).c_str(),
                 tzaccess::kMaintenanceSize);
    return 0;
}

} // namespace tz455
