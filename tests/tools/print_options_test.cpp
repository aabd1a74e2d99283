// tz455 print's options as a user gives them, and the fields of the job each must set: the
// quality mode with the resolutions that follow from it, papers by code, name, short name and
// user size, copies, the monochrome threshold; and what the summary says.
#include <gtest/gtest.h>

#include "toolrun.h"
#include "tooltest.h"

#include "command.h"
#include "decoder.h"
#include "inkplanes.h"
#include "preview.h"
#include "tzhost/chart.h"

#include <optional>
#include <utility>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using tztest::Tool;
using tztest::ToolRun;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The job's commands as "*PR4", "*SC2,,,,720,1", "PS8160,11640", "ESC*r5792S": the name and
// the parameters, empty ones kept.
std::vector<std::string> Commands(const std::string& job) {
    tzjobview::Decoder decoder(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(job.data()), job.size()));
    std::vector<std::string> commands;
    tzjobview::Command command;
    while (decoder.Next(command)) {
        std::string text = tzjobview::CommandName(command);
        if (command.kind == tzjobview::Kind::SentenceCommand ||
            command.kind == tzjobview::Kind::Hpgl) {
            for (std::size_t i = 0; i < command.params.size(); ++i) {
                text += (i > 0 ? "," : "") +
                        (command.Has(i) ? std::to_string(static_cast<long>(command.Param(i))) : "");
            }
        }
        commands.push_back(text);
    }
    return commands;
}

class PrintOptions : public tztest::ToolTest {};

struct OptionCase {
    std::string arguments;
    std::vector<std::string> commands; // each is in the job
    std::string summary;               // part of the summary line
};

TEST_F(PrintOptions, EachOptionSetsTheJobsFields) {
    // A4 portrait on the roll: 204 x 291 mm printable, 8.03 x 11.46 inches; raster widths are
    // whole 32-bit words of dots.
    const OptionCase cases[] = {
        {"--pages 1 --quality 0", {"*PR0", "*SC2,0,,0,360,1"}, "(vector, colour, A4"},
        {"--pages 1 --quality 1", {"*PR1", "*SC2,0,,0,360,1"}, ""},
        {"--pages 1 --quality 6", {"*PR6", "*SC2,0,,0,720,1"}, ""},
        {"--pages 1 --quality 9", {"*PR9", "*SC2,0,,0,1440,1"}, ""},
        {"--pages 1 --quality HS360dpi", {"*PR12", "*SC2,0,,0,360,1"}, ""},
        {"--pages 1 --quality diagonal1440", {"*PR7", "*SC2,0,,0,720,1"}, ""},
        {"--chart --quality 720x360dpi",
         {"*PR1", "*SC2,,,,360,1", "ESC*r5792S", "ESC*r4124T"},
         "720x360dpi"},
        {"--chart --quality 2", {"ESC*r2912S", "ESC*r8248T"}, "360x720dpi"},
        // Variable dots: announced by the sentence, two bits per dot in every row.
        {"--chart --quality 720x360dpi", {"*IP11,1", "ESC*r5792S"}, ""},
        {"--chart --quality 720x360dpi --variable-dot", {"*IP11,2", "ESC*r11584S"}, ""},
        {"--pages 1 --paper A4", {"PS8160,11640"}, "A4 (210x297mm)"},
        {"--pages 1 --paper a3", {"PS11640,16560"}, "A3 (297x420mm)"},
        {"--pages 1 --paper 260", {"PS11640,16560"}, "A3 (297x420mm)"},
        {"--pages 1 --paper \"A3 (297x420mm)\"", {"PS11640,16560"}, ""},
        {"--pages 1 --paper \"Arch D\"", {"PS24144,36336"}, "Arch D (24x36in)"},
        {"--pages 1 --paper archd", {"PS24144,36336"}, "Arch D (24x36in)"},
        {"--pages 1 --paper \"arch e1\"", {"PS30240,42432"}, "Arch E1(30x42in)"},
        {"--pages 1 --paper 600x2500mm", {"PS23760,99760"}, "User Size 1"},
        {"--pages 1 --paper 600x6000.5mm", {"PS23760,239780"}, "User Size 1"},
        {"--pages 1 --copies 3", {"*RP0,3"}, "1 page, 3 copies made by the plotter"},
        {"--pages 2 --copies 3 --auto-connect", {"*RP0,1"}, "2 pages (one copy of 3"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = Tool("print " + c.arguments + " -o " + job_);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.summary), std::string::npos) << run.output;
        const std::vector<std::string> commands = Commands(ReadFile(job_));
        for (const std::string& wanted : c.commands) {
            EXPECT_NE(std::find(commands.begin(), commands.end(), wanted), commands.end())
                << wanted;
        }
    }
}

TEST_F(PrintOptions, CopiesOfRasterPagesAreWrittenAndCounted) {
    const ToolRun run = Tool("print --chart --quality 0 --paper 150x150mm --copies 2 -o " + job_);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("wrote " + job_ + ": 1 page in 2 copies: 2 page images, "),
              std::string::npos)
        << run.output;
    const std::vector<std::string> commands = Commands(ReadFile(job_));
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "ESC*r1A"), 2);
    // Each copy is a page of its own that asks the plotter for one copy.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "*RP0,1"), 2);
}

TEST_F(PrintOptions, MonochromeThresholdDecidesWhichGreysPrintBlack) {
    // The chart's grey ramp: every grey prints black at 255, none at 0, the darker ones at 128.
    auto blackShare = [&](const std::string& threshold) {
        const ToolRun run =
            Tool("print --chart --quality 0 --paper 150x150mm --mono " + threshold + " -o " + job_);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("monochrome, black below grey "), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(", error diffusion, "), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("dither"), std::string::npos) << run.output;
        const tztest::InkPlanes planes = tztest::DecodeInkPlanes(ReadFile(job_));
        const RECTL page = {0, 0, static_cast<LONG>(planes.width),
                            static_cast<LONG>(planes.rows.size())};
        return planes.Share(page)[0];
    };
    const double all = blackShare(""), half = blackShare("--threshold 128"),
                 none = blackShare("--threshold 0");
    EXPECT_EQ(none, 0);
    EXPECT_GT(half, 0);
    EXPECT_GT(all, half);
}

TEST_F(PrintOptions, SheetPreviewsUprightLikeTheRoll) {
    // The same chart on a sheet and on the roll: each patch, where the chart puts it in the
    // picture of the printable area, shows the same colour.
    auto picture = [&](const std::string& source) {
        const ToolRun run =
            Tool("print --chart --quality 0 --paper 150x150mm --source " + source + " -o " + job_);
        EXPECT_EQ(run.status, 0) << run.output;
        const std::string job = ReadFile(job_);
        tzjobview::PreviewOptions options;
        options.dpi = 30;
        options.sheet = source == "sheet";
        return tzjobview::RenderPage(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(job.data()), job.size()),
            options);
    };
    const auto roll = picture("roll"), sheet = picture("sheet");
    for (std::size_t i = 0; i < tzhost::kChartPatches.size(); ++i) {
        SCOPED_TRACE(tzhost::kChartPatches[i].name);
        auto centre = [&](tzjobview::Canvas& canvas) {
            const RECTL chart = tzhost::FitInto(SIZEL{tzhost::kChartColumns, tzhost::kChartRows},
                                                SIZEL{canvas.width(), canvas.height()});
            const LONG patch = (chart.right - chart.left) / tzhost::kChartColumns;
            const LONG x = chart.left + static_cast<LONG>(i % tzhost::kChartColumns) * patch;
            const LONG y = chart.top + static_cast<LONG>(i / tzhost::kChartColumns) * patch;
            return canvas.Row(static_cast<int>(y + patch / 2))[x + patch / 2] & 0xFFFFFF;
        };
        const uint32_t a = centre(*roll), b = centre(*sheet);
        for (int shift : {16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>(a >> shift & 0xFF), static_cast<int>(b >> shift & 0xFF),
                        24);
        }
    }
}

TEST_F(PrintOptions, RefusedWithWhatWentWrong) {
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"--paper A", 1,
         "tz455 print: the paper 'A' could be any of \"A0 (841x1189mm)\", \"A1 (594x841mm)\""},
        {"--paper \"arch e\"", 0, ""}, // a whole short name is no beginning of another's
        {"--paper 600x7500mm", 1,
         "tz455 print: a user size of 600 x 7500 mm is beyond the Roll's limits: 150 to 1080 "
         "mm wide, 150 to 7000 mm long\n"},
        {"--paper 100x200mm --source sheet", 1,
         "tz455 print: a user size of 100 x 200 mm is beyond the Sheet's limits"},
        {"--paper 600x2500.25mm", 1, "tz455 print: no paper named '600x2500.25mm'\n"},
        {"--threshold 256", 2, "tz455 print: --threshold wants a number from 0 to 255"},
        {"--quality 13", 2, "tz455 print: --quality wants a number from 0 to 12"},
        {"--code-page 437", 2, "tz455 print: --code-page is 932 or 1252, not '437'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = Tool("print --pages 1 " + c.arguments + " -o " + job_);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << run.output;
    }
}

// The locale a user prints in, as LC_ALL, LC_CTYPE and LANG give it, for one test.
class Locale {
public:
    Locale(const char* lcAll, const char* lcCtype, const char* lang) {
        Set("LC_ALL", lcAll);
        Set("LC_CTYPE", lcCtype);
        Set("LANG", lang);
    }
    ~Locale() {
        for (const auto& [name, value] : saved_) {
            value.has_value() ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }

private:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The test plot's Japanese title prints as two-byte labels only where the driver converts its
// text to the Japanese code page: a Japanese locale's or the one --code-page names.
TEST_F(PrintOptions, JapaneseTextPrintsInTheJapaneseCodePage) {
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        std::string option;
        bool twoByte;
    };
    const Case cases[] = {
        {nullptr, nullptr, "C.UTF-8", "", false},
        {nullptr, nullptr, "ja_JP.UTF-8", "", true},
        {nullptr, "ja_JP.UTF-8", "en_GB.UTF-8", "", true},
        {"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "", false},
        {"", "", "ja_JP.eucJP", "", true}, // empty ones are not set
        {nullptr, nullptr, "C.UTF-8", "--code-page 932", true},
        {nullptr, nullptr, "ja_JP.UTF-8", "--code-page 1252", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.option);
        const Locale locale(c.lcAll, c.lcCtype, c.lang);
        const ToolRun run = Tool("print --test-plot --paper A4 " + c.option + " -o " + job_);
        ASSERT_EQ(run.status, 0) << run.output;
        // Two-byte label mode, as the driver switches to it for kanji.
        EXPECT_EQ(ReadFile(job_).find(";LM1") != std::string::npos, c.twoByte);
    }
}

} // namespace
