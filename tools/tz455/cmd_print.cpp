// tz455 print: prints a document through the render module, as GDI drives it for an
// application, on a printer of the native spooler whose driver is the built modules, and
// writes the plotter job to a file: empty pages, pages of an image or the test chart that the
// host rasterises, or pages of the test plot.
#include <windows.h>
#include <winspool.h>

#include "commands.h"
#include "drawings.h"
#include "fontcaches.h"
#include "modules.h"
#include "outputfile.h"
#include "pngimage.h"
#include "devmodefile.h"
#include "print_options.h"
#include "setup_file.h"
#include "tzhost/chart.h"
#include "tzhost/host.h"
#include "tzhost/jobdevmode.h"
#include "tzhost/testplot.h"
#include "tzplatform/control.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tz455 {
namespace {

// Prints a document through the render module on a printer that exists for this one run, and sends
// the spooled job to a file. Parse turns the arguments into a checked PrintArgs; Print then sets
// the code page and the output and calls PrintJob, which sets up the printer, builds the job's
// DEVMODE, opens a device context and prints drawings or a scene. Settings build up in order: the
// stored DEVMODE must be in place before the job's is built, and the job must be directed to the
// file before printing. The output is committed after PrintJob returns without an exception.
constexpr char kUsage[] =
    "usage: tz455 print --pages N -o JOB [options]\n"
    "       tz455 print --raster IMAGE.png | --chart -o JOB [options]\n"
    "       tz455 print --test-plot -o JOB [--host-raster] [options]\n"
    "       tz455 print DRAWING.emf [MORE.emf ...] -o JOB [options]\n"
    "\n"
    "Prints a document of N empty pages, of pages showing a PNG image or the built-in\n"
    "colour test chart that the host rasterises, or of the built-in test plot, to the plotter\n"
    "job file JOB: the render module (TZ455GFX) is driven as GDI drives it, for a printer of\n"
    "the native spooler whose driver is the built modules. Without options the job has the\n"
    "printer's defaults. The image, chart and plot are scaled to fit the printable area of\n"
    "the paper, keeping their proportions. Each drawing (an enhanced metafile) prints on a\n"
    "page of its own, at its real size centred on the printable area, in the printer's output\n"
    "method.\n"
    "\n"
    "The test plot is a technical drawing of what the driver draws: a frame and title block,\n"
    "lines of several widths and every dash style, end caps and joins at acute angles, Bezier\n"
    "curves, polygons with holes in both fill modes, drawing clipped to a rectangle and to a\n"
    "region of many rectangles, mixes, pattern fills, and pictures (a photo and an indexed\n"
    "image stretched, a 1-bit and a 4-bit logo). It prints in the printer's output method\n"
    "(the plotter draws it from HP-GL/2), or host-rasterised with --host-raster.\n"
    "\n"
    "options:\n"
    "  --pages N              pages of the document, 1 to 10000 (default 1 with an image)\n"
    "  --raster IMAGE.png     every page shows the image; the host rasterises\n"
    "  --chart                every page shows the colour test chart; the host rasterises\n"
    "  --test-plot            every page shows the test plot\n"
    "  --fit                  drawings scaled to fit the printable area\n"
    "  --scale PERCENT        drawings at this percentage of their size, 1 to 10000\n"
    "  --host-raster          the host rasterises the pages, whatever the printer's method\n"
    "  --verbose              list the records of drawings that were skipped\n"
    "  -o, --output JOB       the job file to write, - for standard output (a file is\n"
    "                         replaced only when the job is complete)\n"
    "  --settings FILE.KPF    the settings of a setup-parameter file over the printer's\n"
    "                         defaults, before the options here (tz455 settings save)\n"
    "  --printer NAME         the printer's name, in the job's title (default \"TZ-455Pro\")\n"
    "  --doc-name NAME        the document's name (default: none, as from an application\n"
    "                         that gives none)\n"
    "  --devmode FILE         the job's settings from a driver DEVMODE file (tz455 settings\n"
    "                         show --out, or the document sheet); the options below change\n"
    "                         them further\n"
    "  --paper auto           drawings: the smallest page that holds the largest of them\n"
    "  --paper PAPER          the paper by its name (\"A3 (297x420mm)\"), the short name\n"
    "                         before the parenthesis (A3, a3, \"Arch D\", ArchD: case and\n"
    "                         spaces aside, or its unique beginning), its paper code (260),\n"
    "                         or a user size WIDTHxLENGTHmm (600x2500mm, 0.1 mm steps) within\n"
    "                         the media's limits; tz455 tables lists the papers\n"
    "  --landscape            landscape orientation\n"
    "  --source roll|sheet    the media source\n"
    "  --auto-connect[=GAP]   join the pages on the roll; GAP is their overlap in millimetres\n"
    "                         (0.1 mm steps; default: the printer's)\n"
    "  --copies N             copies: a host-rasterised page is written once per copy,\n"
    "                         vector pages are copied by the plotter; pages joined by\n"
    "                         auto-connection are not copied\n"
    "  --mono                 monochrome: black only, thresholded (see --threshold), then\n"
    "                         halftoned by error diffusion whatever --dither says\n"
    "  --threshold N          monochrome: grey levels below N print black, 0 to 255\n"
    "                         (default the printer's, 255: every pixel that is not white\n"
    "                         prints black, which suits line art; about 128 suits pictures)\n"
    "  --gray                 grayscale: shades of black\n"
    "  --dither KIND          pattern, random, photo or lines (error diffusion for photos or\n"
    "                         for lines)\n"
    "  --variable-dot         small, medium and large dots: two bits per dot in the\n"
    "                         host-rasterised rows (--raster, --chart, --host-raster)\n"
    "  --quality INDEX-OR-NAME  the quality mode by its resolution index (4) or its name\n"
    "                         (\"720dpi\", case aside), with the device and drawing\n"
    "                         resolution that follow from it; tz455 tables lists them\n"
    "  --code-page 932|1252   the system's ANSI code page, to which the driver converts\n"
    "                         text: Japanese prints as two-byte labels only with 932\n"
    "                         (default: 932 under a Japanese locale, from LC_ALL,\n"
    "                         LC_CTYPE or LANG, else 1252)\n"
    "  --render-module PATH   the render module (default: the build's, beside this tool)\n"
    "  --data-module PATH     the data module (default: the build's, beside this tool)\n"
    "\n"
    "Progress goes to standard error (bands done of the page's bands) for pages of many\n"
    "bands, and records played of a drawing's on a terminal; at the end a summary of pages,\n"
    "bytes and time. A damaged drawing is named with the record, its type and its offset.\n"
    "\n"
    "Exit status: 0 when the job was written, 1 when printing failed, 2 for bad arguments.\n";

// Pages of fewer bands print without progress.
constexpr int kProgressBands = 4;
// The test chart's patches in page pixels before it is scaled to the page.
constexpr LONG kChartPatch = 64;

// Pairs a word of the command line with the driver's dither value; Parse looks up by name and
// Describe by value.
struct DitherName {
    const char* name;
    DWORD value;
};
// Parse reads a dither of 0 as none chosen, so an entry added here needs a nonzero value.
constexpr DitherName kDithers[] = {{"pattern", kTzPatternDither},
                                   {"random", kTzRandomDither},
                                   {"photo", kTzDiffusionPhoto},
                                   {"lines", kTzDiffusionLines}};

// Limits --pages and the number of drawings, and also serves as the highest percentage for
// --scale.
constexpr int kMaxPages = 10000;

using UsageError = PrintArgumentError;

// The result of Parse. Empty strings and zeros mean that an option was not given, and the checks
// at the end of Parse depend on that.
struct PrintArgs {
    // Stays 0 while parsing unless --pages is given, which lets Parse tell a missing option from a
    // count. Parse returns it as 1 to 10000.
    int pages = 0;
    std::string output;
    std::string printer = "TZ-455Pro";
    // Without a value the document is printed with a null name; an empty name given by the user is
    // passed on as an empty string instead.
    std::optional<std::string> documentName;
    std::string renderModule;
    std::string dataModule;
    std::string devmode;  // a DEVMODE file, or empty
    std::string image;    // a PNG file, or empty
    std::string settings; // a setup-parameter file, or empty
    bool chart = false;
    std::vector<std::string> drawings; // enhanced metafiles, one per page
    DrawingOptions drawing;
    bool testPlot = false;
    UINT codePage = 0; // 0: the locale's
    tzhost::JobOptions job;
};

// UTF-8 to UTF-16 in two calls, the first to measure and the second to fill. The length is passed
// explicitly, so no terminator is counted in the result.
tzhost::WString Wide(const std::string& text) {
    // MultiByteToWideChar fails for a length of 0, so without this an empty text would be reported
    // as not UTF-8.
    if (text.empty()) {
        return {};
    }
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) {
        throw UsageError("not UTF-8: " + text);
    }
    tzhost::WString wide(static_cast<size_t>(length), WCHAR(0));
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string Narrow(const WCHAR* text) {
    std::string narrow;
    // A length of -1 includes the terminator in the count: "A3" measures 3 bytes. An empty text
    // measures 1 and a failed conversion 0, and both give an empty string.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes > 1) {
        narrow.resize(static_cast<size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), bytes, nullptr, nullptr);
        // Drops the terminator that the conversion wrote, leaving 2 characters for "A3".
        narrow.pop_back();
    }
    return narrow;
}

// A whole decimal number within [low, high].
long Number(const std::string& option, const std::string& text, long low, long high) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise make a
    // good number fail.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The empty text needs its own test because strtol then leaves end at the terminator, just as
    // after a complete number. A text such as "12a" stops at the a and is refused.
    if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high) {
        throw UsageError(option + " wants a number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + text + "'");
    }
    return value;
}

// Millimetres with at most one decimal, as tenths.
LONG Tenths(const std::string& option, const std::string& text) {
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    // Without a point the decimal counts as 0, so "3" becomes 30 tenths.
    const std::string decimal = point == std::string::npos ? "0" : text.substr(point + 1);
    // Exactly one digit may follow the point: "2.55", "2." and ".5" are refused.
    if (whole.empty() || decimal.size() != 1) {
        throw UsageError(option + " wants millimetres in 0.1 mm steps, not '" + text + "'");
    }
    // "2.5" gives 2 * 10 + 5 = 25. The largest result, 100000 * 10 + 9 = 1000009, fits a LONG.
    return static_cast<LONG>(Number(option, whole, 0, 100000) * 10 + Number(option, decimal, 0, 9));
}

// Reads the arguments from left to right, then checks the combinations once all are known, so the
// order of conflicting options does not matter. Problems are thrown as UsageError, which Print
// turns into exit code 2.
PrintArgs Parse(int argc, char** argv) {
    PrintArgs args;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference and moves it on to the value, so the loop does not see the value
        // as an argument of its own. Since the value is not inspected, "-o -" works.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw UsageError(arg + " wants a value");
            }
            return argv[++i];
        };
        if (arg == "--pages") {
            args.pages = static_cast<int>(Number(arg, value(), 1, kMaxPages));
        } else if (arg == "-o" || arg == "--output") {
            args.output = value();
        } else if (arg == "--printer") {
            args.printer = value();
            if (args.printer.empty()) {
                throw UsageError("--printer wants a name");
            }
        } else if (arg == "--doc-name") {
            args.documentName = value();
        } else if (arg == "--devmode") {
            args.devmode = value();
        } else if (arg == "--paper") {
            const std::string paper = value();
            // Set afresh by each --paper, so a named paper after "auto" turns auto off again. For
            // auto nothing is parsed here; PrintJob has the paper chosen from the drawings.
            args.drawing.paperAuto = paper == "auto";
            if (!args.drawing.paperAuto) {
                ParsePaper(paper, args.job);
            }
        } else if (arg == "--settings") {
            args.settings = value();
        } else if (arg == "--landscape") {
            args.job.landscape = true;
        } else if (arg == "--source") {
            const std::string source = value();
            if (source == "roll") {
                args.job.source = tzhost::Source::Roll;
            } else if (source == "sheet") {
                args.job.source = tzhost::Source::Sheet;
            } else {
                throw UsageError("--source is roll or sheet, not '" + source + "'");
            }
        } else if (arg == "--auto-connect") {
            args.job.autoConnect = true;
        } else if (arg.rfind("--auto-connect=", 0) == 0) {
            // The prefix "--auto-connect=" is 15 characters long, so "--auto-connect=2.5" leaves
            // "2.5", a gap of 25 tenths of a millimetre.
            args.job.autoConnect = true;
            args.job.autoConnectGap = Tenths("--auto-connect", arg.substr(15));
        } else if (arg == "--copies") {
            // 32767 is the largest SHORT, so the cast loses nothing.
            args.job.copies = static_cast<SHORT>(Number(arg, value(), 1, 32767));
        } else if (arg == "--mono") {
            args.job.monochrome = true;
        } else if (arg == "--gray") {
            args.job.grayscale = true;
        } else if (arg == "--dither") {
            const std::string kind = value();
            for (const DitherName& d : kDithers) {
                args.job.dither = kind == d.name ? d.value : args.job.dither;
            }
            if (args.job.dither == 0) {
                throw UsageError("--dither is pattern, random, photo or lines, not '" + kind + "'");
            }
        } else if (arg == "--quality") {
            ParseQuality(value(), args.job);
        } else if (arg == "--threshold") {
            ParseThreshold(value(), args.job);
        } else if (arg == "--variable-dot") {
            args.job.variableDot = true;
        } else if (arg == "--code-page") {
            args.codePage = ParseCodePage(value());
        } else if (arg == "--raster") {
            args.image = value();
            if (args.image.empty()) {
                throw UsageError("--raster wants a PNG file");
            }
            // An image or a chart implies host rasterising. The test plot does not, and keeps the
            // printer's method unless --host-raster is given too.
            args.job.hostRasterises = true;
        } else if (arg == "--chart") {
            args.chart = true;
            args.job.hostRasterises = true;
        } else if (arg == "--test-plot") {
            args.testPlot = true;
        } else if (arg == "--fit") {
            args.drawing.fit = true;
        } else if (arg == "--scale") {
            args.drawing.scalePercent = static_cast<int>(Number(arg, value(), 1, kMaxPages));
        } else if (arg == "--host-raster") {
            args.job.hostRasterises = true;
        } else if (arg == "--verbose") {
            args.drawing.verbose = true;
        } else if (!arg.empty() && arg[0] != '-') {
            // An argument without a leading dash is a drawing, and drawings print in the order
            // given. A lone "-" or an empty argument is no drawing and ends as an unknown option.
            args.drawings.push_back(arg);
        } else if (arg == "--render-module") {
            args.renderModule = value();
        } else if (arg == "--data-module") {
            args.dataModule = value();
        } else {
            throw UsageError("unknown option '" + arg + "'");
        }
    }
    // Adds up how many kinds of content were chosen; a sum of 2 or 3 is refused.
    if (int{args.chart} + int{args.testPlot} + int{!args.image.empty()} > 1) {
        throw UsageError("only one of --raster, --chart and --test-plot can be given");
    }
    if (args.job.monochrome && args.job.grayscale) {
        throw UsageError("--mono and --gray cannot both be given");
    }
    // Here pages still means what --pages said, so this test must stay before the drawing count
    // replaces it below.
    if (!args.drawings.empty() &&
        (args.chart || args.testPlot || !args.image.empty() || args.pages != 0)) {
        throw UsageError(
            "drawings print one per page: not with --pages, --raster, --chart or --test-plot");
    }
    if (args.drawing.fit && args.drawing.scalePercent != 0) {
        throw UsageError("--fit and --scale cannot both be given");
    }
    // Auto takes the page from the size of the drawings, while fitting takes their size from the
    // page, so the two cannot go together. Without drawings there is nothing to measure.
    if (args.drawing.paperAuto && (args.drawings.empty() || args.drawing.fit)) {
        throw UsageError("--paper auto is for drawings at their size or a scale, not fitted");
    }
    // Checked before the count is narrowed to int and becomes the number of pages.
    if (args.drawings.size() > static_cast<size_t>(kMaxPages)) {
        throw UsageError("at most " + std::to_string(kMaxPages) + " drawings");
    }
    // Three drawings make three pages. PrintJob later compares this number with the pages that
    // were accepted.
    args.pages = args.drawings.empty() ? args.pages : static_cast<int>(args.drawings.size());
    const bool drawn = args.chart || args.testPlot || !args.image.empty() || !args.drawings.empty();
    // Empty pages need an explicit count, whereas an image, chart or test plot without --pages
    // falls through to a single page below.
    if (args.pages == 0 && !drawn) {
        throw UsageError("--pages is missing");
    }
    args.pages = args.pages == 0 ? 1 : args.pages;
    if (args.output.empty()) {
        throw UsageError("-o JOB is missing");
    }
    return args;
}

// The native spooler's printer for this job, removed again at the end.
class Printer {
public:
    // Adds the printer first and then opens it by name. Either failure throws, so a constructed
    // Printer holds an open handle.
    Printer(const tzhost::WString& name, const std::string& render, const std::string& data)
        : name_(name) {
        if (!tzspool::AddPrinter(name_, {TZW("TZ-455Pro"), Wide(render), Wide(data), {}, {}})) {
            throw std::runtime_error("cannot set up the printer");
        }
        if (!OpenPrinterW(name_.data(), &handle_, nullptr)) {
            // The destructor does not run for an object whose constructor throws, so the printer
            // added above has to be removed here.
            tzspool::RemovePrinter(name_);
            throw std::runtime_error("cannot open the printer");
        }
    }
    ~Printer() {
        // The handle is closed before the printer it refers to is removed.
        ClosePrinter(handle_);
        tzspool::RemovePrinter(name_);
    }
    // A copy would close the same handle and remove the same printer a second time.
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    HANDLE Handle() const { return handle_; }
    const tzhost::WString& Name() const { return name_; }

private:
    tzhost::WString name_;
    HANDLE handle_ = nullptr;
};

// Builds the bracketed text of the final summary from the finished DEVMODE rather than from the
// arguments, so it also covers settings that came from the printer's defaults or a file.
std::string Describe(const DriverDevmode& job) {
    const bool host = (job.PrintMode & kTzProcessMask) == kTzProcessHost;
    // A clear bit means roll and a set bit means sheet.
    const bool roll = (job.dm.dmDefaultSource & 0x10) == 0;
    std::string text = host ? "host-rasterised" : "vector";
    const bool grayscale = (job.ColorSetting & kTzGrayMask) == kTzGrayscale;
    // Whatever is neither colour nor grayscale counts as monochrome. In the text below colour is
    // tested first, so the gray setting has no say in a colour job.
    const bool monochrome = job.dm.dmColor != DMCOLOR_COLOR && !grayscale;
    text += job.dm.dmColor == DMCOLOR_COLOR ? ", colour"
            : grayscale                     ? ", grayscale"
                                            : ", monochrome";
    // Monochrome gets its halftoning text here, which is why the loop over the dither names below
    // leaves at once for it.
    if (host && monochrome) {
        text += ", " + MonochromeHalftoning(job);
    }
    if (host) {
        for (const DitherName& d : kDithers) {
            if (monochrome) {
                break;
            }
            // Adds the name of the matching entry; a dither value that is not in the table adds
            // nothing.
            text += (job.ColorSetting & kTzDitherMask) == d.value
                        ? std::string(", ") + d.name + " dither"
                        : "";
        }
        text += ", " + Narrow(job.QltMode.name);
    }
    text += ", " + Narrow(job.dm.dmFormName);
    text += job.dm.dmOrientation == DMORIENT_LANDSCAPE ? ", landscape" : ", portrait";
    text += roll ? ", roll" : ", sheet";
    if (roll && (job.PrintMode & kTzModeAutoConnect) != 0) {
        // The gap is held in tenths of a millimetre: 25 prints as 2.5 mm.
        text += ", auto-connected with " + std::to_string(job.AutoConnectGap / 10) + "." +
                std::to_string(job.AutoConnectGap % 10) + " mm overlap";
    }
    return text;
}

// The DEVMODE file becomes the printer's stored DEVMODE, the base of the job's settings.
void UseDevmodeFile(const tzhost::WString& printer, const std::string& path) {
    const std::vector<BYTE> bytes = ReadDevmode(path);
    // Points into bytes, so it is valid only until this function returns.
    const auto* devmode = reinterpret_cast<const DEVMODEW*>(bytes.data());
    // Both sizes must match this driver's layout exactly; a DEVMODE of another driver or layout is
    // refused before it reaches the printer.
    if (devmode->dmSize != kTzPublicSize || devmode->dmDriverExtra != kTzDriverExtra) {
        throw std::runtime_error(path + " is no DEVMODE of this driver (dmSize " +
                                 std::to_string(devmode->dmSize) + ", dmDriverExtra " +
                                 std::to_string(devmode->dmDriverExtra) + ")");
    }
    if (!tzspool::SetStoredDevmode(printer, devmode)) {
        throw std::runtime_error("cannot give the printer the settings of " + path);
    }
}

// Prints into the output; returns the job's size in bytes.
uint64_t PrintJob(const PrintArgs& args, const OutputFile& output, std::string* description,
                  std::string* pages) {
    // Declared first and so destroyed last, after the device context, the driver and the printer.
    const FontCaches caches;
    const std::string render =
        args.renderModule.empty() ? BuiltModule("render", "TZ455GFX.so") : args.renderModule;
    const std::string data =
        args.dataModule.empty() ? BuiltModule("data", "TZ455DAT.so") : args.dataModule;
    RequireFile(render, "render module");
    RequireFile(data, "data module");

    const Printer printer(Wide(args.printer), render, data);
    // Has to happen before BuildJobDevmode, because the stored DEVMODE is what the job's settings
    // start from.
    if (!args.devmode.empty()) {
        UseDevmodeFile(printer.Name(), args.devmode);
    }
    // The spooler writes to WritePath, while messages use Name. The redirection must be in place
    // before the first page is printed.
    if (!tzspool::SendJobsToFile(printer.Name(), Wide(output.WritePath()))) {
        throw std::runtime_error("cannot send the job to " + output.Name());
    }
    const tzhost::RenderDriver driver(Wide(render));
    // With --paper auto, AutoPaper takes the options and the drawings and supplies the job options
    // in their place; otherwise the parsed options are used as they are.
    const auto job = tzhost::BuildJobDevmode(
        printer.Handle(), driver.Module(),
        args.drawing.paperAuto ? AutoPaper(driver, printer.Handle(), printer.Name(), args.job,
                                           args.drawings, args.drawing)
                               : args.job);
    *description = Describe(*job);
    *pages = PagesWritten(args.pages, *job);
    // Declared after the printer, the driver and the DEVMODE it is built from, so it is destroyed
    // before them. Keep this order.
    tzhost::PrinterDc dc(driver, printer.Handle(), &job->dm, printer.Name());
    const tzhost::WString document =
        args.documentName ? Wide(*args.documentName) : tzhost::WString();
    // The page in device pixels as the context reports it, so the scenes below are laid out for
    // the paper and resolution that the job ended up with.
    const SIZEL page = {static_cast<LONG>(dc.GdiInfo().ulHorzRes),
                        static_cast<LONG>(dc.GdiInfo().ulVertRes)};
    // Left as it is when only --pages was given, which prints empty pages.
    tzhost::Scene scene;
    if (args.chart) {
        scene = tzhost::ImagePage(tzhost::TestChart(kChartPatch), page);
    } else if (!args.image.empty()) {
        scene = tzhost::ImagePage(ReadPng(args.image), page);
    } else if (args.testPlot) {
        scene = tzhost::TestPlot(page);
    }
    // Either path returns the number of pages accepted, which is checked below. The document name
    // is passed as null unless --doc-name was given.
    const int accepted =
        !args.drawings.empty()
            ? PrintDrawings(dc, args.documentName ? document.c_str() : nullptr, args.drawings,
                            args.drawing)
            : tzhost::PrintPages(dc, args.documentName ? document.c_str() : nullptr, args.pages,
                                 scene, [](int pageNumber, int done, int total) {
                                     // A page of 3 bands prints no progress, one of 4 reports its
                                     // bands.
                                     if (total >= kProgressBands) {
                                         std::fprintf(stderr, "page %d: band %d of %d\n",
                                                      pageNumber, done, total);
                                     }
                                 });

    // The printer was set up for this run alone, so the last job in its list is the one just
    // printed.
    const std::vector<tzspool::Job> jobs = tzspool::Jobs(printer.Name());
    // The empty list must be tested first, since back() needs an element. A job counts as failed
    // if it was cancelled or if fewer pages were accepted than asked for, such as 2 of 3 drawings.
    if (jobs.empty() || jobs.back().cancelled || accepted != args.pages) {
        throw std::runtime_error("cannot write " + output.Name() +
                                 ": the spooler could not write the job");
    }
    return jobs.back().written;
}

} // namespace

int Print(int argc, char** argv) {
    // Help is recognised only as the sole argument; argv[0] is already the first argument, not the
    // command's name.
    if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    PrintArgs args;
    // Covers Parse alone, so exit code 2 with the usage text is kept for bad arguments.
    try {
        args = Parse(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tz455 print: %s\n\n%s", error.what(), kUsage);
        return 2;
    }
    // Collects the names of the files the job reads, to hand them to OutputFile with the output's
    // name. Entries are empty for options that were not given.
    std::vector<std::string> inputs = args.drawings;
    inputs.push_back(args.image);
    inputs.push_back(args.devmode);
    inputs.push_back(args.settings);
    // Read outside the try block above, so an error in the setup file goes to the caller and does
    // not print the usage text.
    if (!args.settings.empty()) {
        args.job.settings = SetupFileSettings(args.settings);
    }
    // Set before PrintJob, since the driver converts text with this code page while printing. A
    // page given by --code-page wins over the locale variables.
    TzControlSetAnsiCodePage(
        args.codePage != 0
            ? args.codePage
            : LocaleCodePage(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")));
    OutputFile output(args.output, inputs);
    std::string description, pages;
    // A steady clock keeps the elapsed time right even if the system time is changed during a long
    // job.
    const auto start = std::chrono::steady_clock::now();
    uint64_t bytes = 0;
    try {
        // A damaged drawing is reported here with exit code 1; other exceptions pass on to the
        // caller. Both ways skip the Commit below.
        bytes = PrintJob(args, output, &description, &pages);
    } catch (const DrawingError& error) {
        std::fprintf(stderr, "tz455: %s\n", error.what());
        return 1;
    }
    output.Commit();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // When the job itself went to standard output, the summary goes to standard error so that it
    // does not mix with the job's bytes.
    std::fprintf(output.IsStandardOutput() ? stderr : stdout,
                 "wrote %s: %s, %llu bytes in %.1f s (%s)\n", args.output.c_str(), pages.c_str(),
                 static_cast<unsigned long long>(bytes), seconds, description.c_str());
    return 0;
}

} // namespace tz455
