// tz455 print as a user runs it: exit status, messages and the job file.
#include <gtest/gtest.h>

#include "toolrun.h"
#include "tooltest.h"

#include "inkplanes.h"
#include "tzhost/chart.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

using namespace std::string_literals;

namespace fs = std::filesystem;

using tztest::Tool;
using tztest::ToolRun;

// The summary's time, which varies from run to run, as "T".
std::string WithoutTime(const std::string& output) {
    // The summary gives the time with one decimal, so " in 0.3 s " becomes " in T s " and the rest
    // of the line can be compared exactly. Text that doesn't match passes through unchanged.
    return std::regex_replace(output, std::regex(" in [0-9]+\\.[0-9] s "), " in T s ");
}

// Binary mode keeps the job's control bytes and NULs as they are on disk. A file that cannot be
// opened reads as an empty string, so a missing job shows up in the caller's checks on the
// content.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PrintCommand : public tztest::ToolTest {};

TEST_F(PrintCommand, WritesTheJobAndSaysWhat) {
    const ToolRun run = Tool("print --pages 2 --doc-name Plan -o " + job_);
    EXPECT_EQ(run.status, 0) << run.output;
    // The byte count is taken from the file on disk after the run, so the summary has to agree
    // with what was really written, not with a number fixed here.
    EXPECT_EQ(WithoutTime(run.output), "wrote " + job_ + ": 2 pages, " +
                                           std::to_string(fs::file_size(job_)) +
                                           " bytes in T s (vector, colour, A4 (210x297mm), "
                                           "portrait, roll)\n");
    const std::string bytes = ReadFile(job_);
    // rfind with position 0 can match at the start alone, which makes it a prefix test. The same
    // idiom checks messages throughout these tests.
    EXPECT_EQ(bytes.rfind("\aKesto_PM;", 0), 0u);
    // The s suffix makes a std::string that keeps the two NULs between the printer's name and the
    // document's. As a plain literal the search text would end at "TZ-455Pro" and the document
    // name would go unchecked.
    EXPECT_NE(bytes.find("*CT17,TZ-455Pro\0\0Plan;*FF0;"s), std::string::npos);
    EXPECT_FALSE(fs::exists(job_ + ".partial"));
}

// Status 2 stands for a command line that is wrong in itself and is answered with the usage.
// Requests that are well formed but cannot be met end with status 1, as in the next test.
TEST_F(PrintCommand, RefusesBadArgumentsWithStatusTwo) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    // JOB in the arguments is a placeholder for the fixture's job path. The messages are
    // beginnings, so a row may stop before the end of the line, as the one for --auto-connect
    // does.
    const Case cases[] = {
        {"print -o JOB", "--pages is missing"},
        {"print --pages 2", "-o JOB is missing"},
        {"print --pages 0 -o JOB", "--pages wants a number from 1 to 10000, not '0'"},
        {"print --pages two -o JOB", "--pages wants a number from 1 to 10000, not 'two'"},
        {"print --pages 1 -o JOB --source drum", "--source is roll or sheet, not 'drum'"},
        {"print --pages 1 -o JOB --auto-connect=2.55", "--auto-connect wants millimetres"},
        {"print --pages 1 -o JOB --copies", "--copies wants a value"},
        {"print --pages 1 -o JOB --colour", "unknown option '--colour'"},
        {"print --chart -o JOB --dither stochastic",
         "--dither is pattern, random, photo or lines, not 'stochastic'"},
        {"print --chart -o JOB --quality 13", "--quality wants a number from 0 to 12, not '13'"},
        {"print --chart -o JOB --quality -1", "--quality wants a number from 0 to 12, not '-1'"},
        {"print --chart --raster chart.png -o JOB",
         "only one of --raster, --chart and --test-plot can be given"},
        {"print --test-plot --chart -o JOB",
         "only one of --raster, --chart and --test-plot can be given"},
        {"print --chart --mono --gray -o JOB", "--mono and --gray cannot both be given"},
    };
    for (const Case& c : cases) {
        std::string arguments = c.arguments;
        const size_t at = arguments.find("JOB");
        // The row without -o has no placeholder and must run as it stands, because the missing
        // option is what it tests.
        if (at != std::string::npos) {
            arguments.replace(at, 3, job_);
        }
        // Traced after the replacement, so a failure shows the arguments as they were run.
        SCOPED_TRACE(arguments);
        const ToolRun run = Tool(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output.rfind("tz455 print: " + c.message, 0), 0u) << run.output;
        EXPECT_NE(run.output.find("usage: tz455 print"), std::string::npos);
        // All rows share one job path, so a file left behind by one row would also fail the rows
        // after it.
        EXPECT_FALSE(fs::exists(job_));
    }
}

TEST_F(PrintCommand, FailsWithStatusOneAndLeavesNothing) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    // These arguments parse but name something that doesn't exist or lies out of range. Compare
    // --quality: the number 13 is refused above with status 2, while the word Draft is looked up
    // as a mode's name and fails here with status 1.
    const Case cases[] = {
        {"--data-module /nowhere/TZ455DAT.so",
         "tz455 print: no data module at /nowhere/TZ455DAT.so\n"},
        {"--paper \"B0 (1030x1456mm) or so\"",
         "tz455 print: no paper named 'B0 (1030x1456mm) or so'\n"},
        {"--auto-connect=9999",
         "tz455 print: an auto-connection gap of 9999.0 mm is out of range\n"},
        {"--chart --quality Draft", "tz455 print: no quality mode named 'Draft'\n"},
        {"--raster /nowhere/image.png",
         "tz455 print: /nowhere/image.png: not a PNG image that can be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = Tool("print --pages 1 -o " + job_ + " " + c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << run.output;
        EXPECT_FALSE(fs::exists(job_));
        // The job must not be left under its temporary name either, so a failed run has to clean
        // up both paths.
        EXPECT_FALSE(fs::exists(job_ + ".partial"));
    }
}

// A DEVMODE file, as the document sheet or tz455 settings show --out writes it, is the base of
// the job's settings; the options change it further.
TEST_F(PrintCommand, PrintsWithTheSettingsOfADevmodeFile) {
    const std::string devmode = (dir_ / "settings.dm").string();
    // An ASSERT, since the lines below index into the file this command writes and would have
    // nothing to work on without it.
    ASSERT_EQ(Tool("settings show --out " + devmode).status, 0);
    std::string bytes = ReadFile(devmode);
    // Byte offset in the wide-character DEVMODE: 64 bytes of device name, four 16-bit fields and
    // the 32-bit dmFields come before it, 64 + 8 + 4 = 76.
    constexpr size_t kOrientation = 76; // dmOrientation
    // The field is a little-endian 16-bit number, and setting its low byte is enough because
    // portrait, 1, leaves the high byte zero.
    bytes[kOrientation] = 2;            // landscape
    // The unnamed stream is closed at the end of the statement, so the bytes are on disk before
    // the tool reads them.
    std::ofstream(devmode, std::ios::binary) << bytes;

    ToolRun run = Tool("print --pages 1 --devmode " + devmode + " -o " + job_);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(", landscape,"), std::string::npos) << run.output;
    // The option replaces the source while the orientation, which no option mentions, still comes
    // from the file.
    run = Tool("print --pages 1 --devmode " + devmode + " --source sheet -o " + job_);
    EXPECT_NE(run.output.find(", landscape, sheet"), std::string::npos) << run.output;

    const std::string foreign = (dir_ / "foreign.dm").string();
    // 220 bytes is the public part of the wide-character DEVMODE. Cutting there and zeroing
    // dmDriverExtra gives a well-formed structure without the driver's private data, so the
    // refusal must come from the missing private part and not from a short file.
    bytes.resize(220);
    bytes[70] = bytes[71] = 0; // dmDriverExtra
    std::ofstream(foreign, std::ios::binary) << bytes;
    const std::string short_file = (dir_ / "short.dm").string();
    // Writes the seven letters without a terminating NUL, hence the 7 bytes in the expected
    // message.
    std::ofstream(short_file, std::ios::binary) << "DEVMODE";
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {foreign, "tz455 print: " + foreign +
                      " is no DEVMODE of this driver (dmSize 220, "
                      "dmDriverExtra 0)\n"},
        {short_file, "tz455 print: " + short_file + " holds 7 bytes, too few for a DEVMODE"},
        {(dir_ / "missing.dm").string(), "tz455 print: cannot read "},
    };
    // The successful runs above left a job here. Without removing it, the check that a refused
    // file produces no job would fail on that old one.
    fs::remove(job_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        run = Tool("print --pages 1 --devmode " + c.file + " -o " + job_);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << run.output;
        EXPECT_FALSE(fs::exists(job_));
    }
}

TEST_F(PrintCommand, HelpIsTheUsage) {
    const ToolRun run = Tool("print --help");
    EXPECT_EQ(run.status, 0);
    // Asking for help is a success, so the usage comes first, with no error message before it as
    // there is for bad arguments.
    EXPECT_EQ(run.output.rfind("usage: tz455 print --pages N -o JOB [options]\n", 0), 0u);
    for (const char* option :
         {"--printer", "--doc-name", "--paper", "--landscape", "--source", "--auto-connect",
          "--copies", "--mono", "--raster", "--test-plot", "--host-raster"}) {
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    }
}

// The chart through the whole driver with the data module's own colour tables, each patch
// where the chart puts it (filling the page's width, in its middle) and in the inks it is
// made of: primaries alone, secondaries as their pair, black rich, the grey ramp neutral and
// fading to no ink.
// Variable dots count by their size.
TEST_F(PrintCommand, TheChartComesOutInTheInksOfItsPatches) {
    struct Range {
        double low, high;
    };
    // Shares of the dots an ink covers, both bounds included. kNone tolerates a few stray dots,
    // and kUnder is the partial cyan, magenta and yellow printed beneath rich black.
    constexpr Range kNone = {0, 0.03}, kFull = {0.75, 1}, kUnder = {0.25, 0.6};
    struct Patch {
        Range inks[tztest::kInks]; // black, cyan, magenta, yellow
    };
    // In the order of the first patches of kChartPatches, since the loop below uses one index for
    // both: cyan, magenta, yellow, black, then magenta with yellow, cyan with yellow, cyan with
    // magenta, and bare paper.
    const Patch kColours[] = {
        {{kNone, kFull, kNone, kNone}}, {{kNone, kNone, kFull, kNone}},
        {{kNone, kNone, kNone, kFull}}, {{kFull, kUnder, kUnder, kUnder}},
        {{kNone, kNone, kFull, kFull}}, {{kNone, kFull, kNone, kFull}},
        {{kNone, kFull, kFull, kNone}}, {{kNone, kNone, kNone, kNone}},
    };
    // Variable dots with the matrix method (the default dither) and with error diffusion.
    for (const char* dots : {"", " --variable-dot", " --variable-dot --dither photo"}) {
        SCOPED_TRACE(dots);
        const ToolRun run = Tool("print --chart --quality 0 --paper \"B5 (182x257mm)\"" +
                                 std::string(dots) + " -o " + job_);
        ASSERT_EQ(run.status, 0) << run.output;
        const tztest::InkPlanes planes = tztest::DecodeInkPlanes(ReadFile(job_));
        ASSERT_EQ(planes.error, "");
        // Both runs with --variable-dot expect two bits per dot, the plain run one.
        EXPECT_EQ(planes.bitsPerDot, *dots != 0 ? 2 : 1);
        const SIZEL page = {static_cast<LONG>(planes.width), static_cast<LONG>(planes.rows.size())};
        const RECTL chart = tzhost::FitInto(SIZEL{tzhost::kChartColumns, tzhost::kChartRows}, page);
        // Patches are square, so the side worked out from the width also serves for stepping down
        // the rows.
        const LONG patch = (chart.right - chart.left) / tzhost::kChartColumns;
        // Finds patch i by column and row, then measures the middle half of it each way. With a
        // side of 100 dots that is 25 to 75, which keeps neighbouring patches and rounding at the
        // edges out of the result.
        auto share = [&](size_t i) {
            const LONG left = chart.left + static_cast<LONG>(i % tzhost::kChartColumns) * patch;
            const LONG top = chart.top + static_cast<LONG>(i / tzhost::kChartColumns) * patch;
            return planes.Share(RECTL{left + patch / 4, top + patch / 4, left + 3 * patch / 4,
                                      top + 3 * patch / 4});
        };
        for (size_t i = 0; i < std::size(kColours); ++i) {
            const auto got = share(i);
            for (int ink = 0; ink < tztest::kInks; ++ink) {
                const Range& r = kColours[i].inks[ink];
                EXPECT_GE(got[static_cast<size_t>(ink)], r.low)
                    << tzhost::kChartPatches[i].name << ", " << tztest::kInkNames[ink];
                EXPECT_LE(got[static_cast<size_t>(ink)], r.high)
                    << tzhost::kChartPatches[i].name << ", " << tztest::kInkNames[ink];
            }
        }
        // Four shares of at most 1 add up to no more than 4, so the first grey passes whatever its
        // total.
        double previous = 5;
        // The patches after the eight colours are the grey ramp, which must be ordered from dark
        // to light for the total to fall at every step.
        for (size_t i = std::size(kColours); i < tzhost::kChartPatches.size(); ++i) {
            SCOPED_TRACE(tzhost::kChartPatches[i].name);
            const auto got = share(i);
            const double total = got[0] + got[1] + got[2] + got[3];
            EXPECT_LT(total, previous);
            previous = total;
            // Neutral means that magenta and yellow stay close to cyan. Black is left out, as it
            // adds no tint.
            EXPECT_NEAR(got[1], got[2], 0.1);
            EXPECT_NEAR(got[1], got[3], 0.1);
        }
        // previous now holds the total of the last patch, the white end of the ramp.
        EXPECT_LE(previous, 0.01);
    }
}

} // namespace
