// tz455 preview JOB -o PNG [--dpi N] [--page N] [--units N]: one page of a plotter job as a
// picture.
#include <charconv>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "fontcaches.h"
#include "job_file.h"
#include "outputfile.h"
#include "preview.h"

namespace tz455 {
namespace {

// Turns the command line into render options, draws one page of a plotter job and writes it as a
// PNG. The argument loop fills the options, with ParseNumber checking numeric values and Usage
// turning a bad argument into exit code 2. The output is set up first, then the job is read and
// rendered, warnings are printed and the picture is written. Commit comes last, so a failure on
// the way leaves the output uncommitted.
constexpr int kMaxDpi = 2400;
constexpr int kMaxPage = 1 << 30;

constexpr const char* kUsage =
    "usage: tz455 preview JOB -o PNG [--dpi N] [--page N] [--units N] [--sheet]\n";
constexpr const char* kHelp =
    "\n"
    "Draws one page of the plotter job JOB into the PNG file PNG (- for standard output;\n"
    "a file is replaced only when the picture is complete).\n"
    "  --dpi N    resolution of the picture, 1 to 2400 (default 50)\n"
    "  --page N   the page to draw, counting from 1 (default 1); pages joined by\n"
    "             auto-connection count as one\n"
    "  --units N  HP-GL/2 plotter units per inch: 1016, 2032 or 2540 (default: 2540 when\n"
    "             the job's sentence says so, else 1016)\n"
    "  --sheet    the job was printed on sheet media (tz455 print --source sheet): the\n"
    "             plotter prints a sheet from the page's bottom edge, so the page arrives\n"
    "             turned by 180 degrees and is shown turned back, upright as on the sheet;\n"
    "             the job itself does not say which media it is for\n"
    "HP-GL/2 instructions the preview does not know are skipped with a warning.\n"
    "Damaged bytes give a message naming their offset, and the exit code is 1.\n";

// The whole text must be the number: "50x" stops at the x and is refused, as are an empty text, a
// leading plus sign and a value too big for int. A number outside the range has already been
// stored in value when false is returned, so callers use it only after true.
bool ParseNumber(const char* text, int min, int max, int& value) {
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc() && end == view.data() + view.size() && value >= min && value <= max;
}

int Usage(const char* problem) {
    std::fprintf(stderr, "tz455 preview: %s\n%s", problem, kUsage);
    return 2;
}

} // namespace

int Preview(int argc, char** argv) {
    const char* job = nullptr;
    const char* output = nullptr;
    tzjobview::PreviewOptions options;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--help") {
            std::printf("%s%s", kUsage, kHelp);
            return 0;
        }
        // One check here covers the branches below that step to argv[++i]. A new option with a
        // value has to join this list, or it could read past the last argument.
        const bool takesValue =
            arg == "-o" || arg == "--dpi" || arg == "--page" || arg == "--units";
        if (takesValue && i + 1 == argc) {
            return Usage((std::string(arg) + " needs a value").c_str());
        }
        int number = 0;
        if (arg == "-o") {
            output = argv[++i];
        } else if (arg == "--dpi") {
            if (!ParseNumber(argv[++i], 1, kMaxDpi, number)) {
                return Usage("--dpi takes a whole number from 1 to 2400");
            }
            options.dpi = number;
        } else if (arg == "--page") {
            if (!ParseNumber(argv[++i], 1, kMaxPage, number)) {
                return Usage("--page takes a page number from 1");
            }
            options.page = number;
        } else if (arg == "--units") {
            // The range alone would let 1500 through, so the three permitted values are compared
            // as well.
            if (!ParseNumber(argv[++i], 1016, 2540, number) ||
                (number != 1016 && number != 2032 && number != 2540)) {
                return Usage("--units takes 1016, 2032 or 2540");
            }
            options.unitsPerInch = number;
        } else if (arg == "--sheet") {
            options.sheet = true;
        } else if (!arg.empty() && arg[0] == '-') {
            // A lone "-" ends up here too when it stands as the job; after -o it is taken as the
            // value and never reaches this test.
            return Usage(("unknown option " + std::string(arg)).c_str());
        } else if (job == nullptr) {
            job = argv[i];
        } else {
            return Usage("one job at a time");
        }
    }
    if (job == nullptr || output == nullptr) {
        return Usage("a job and -o PNG are needed");
    }
    // Neither this constructor nor the job's is inside a try block, so what they throw goes to the
    // caller.
    OutputFile picture(output, {job});
    const tzjobview::JobFile file(job);
    const FontCaches caches;
    std::unique_ptr<tzjobview::Canvas> page;
    std::vector<std::string> warnings;
    // The renderer gets a pointer to this local vector, which must outlive the RenderPage call.
    options.warnings = &warnings;
    try {
        page = tzjobview::RenderPage(file.bytes(), options);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "tz455 preview: %s: %s\n", job, error.what());
        return 1;
    }
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "tz455 preview: %s: warning: %s\n", job, warning.c_str());
    }
    try {
        page->WritePng(picture.WritePath().c_str());
    } catch (const std::runtime_error& error) {
        // Reworded to name the output as picture.Name() gives it, not the path being written.
        throw OutputError("cannot write " + picture.Name() + ": " + error.what());
    }
    picture.Commit();
    return 0;
}

} // namespace tz455
