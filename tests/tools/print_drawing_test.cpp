// tz455 print DRAWING.emf as a user runs it: the corpus drawings printed host-rasterised into
// ink, pages per drawing, a damaged drawing named by record and offset with no job left, and
// the records skipped.
#include <gtest/gtest.h>

#include "toolrun.h"

#include "emf_builder.h"
#include "inkplanes.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using tztest::Tool;
using tztest::ToolRun;

// A directory without a trailing slash: the tests add "/" and the drawing's name.
const std::string kFixtures = TZ_EMF_FIXTURES;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream closes on return, so the tool, started afterwards, finds the complete file.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Copies the bytes rather than casting the pointer, so any alignment will do. The value is read in
// the host's byte order, which matches the EMF's on a little-endian machine. The caller must keep
// at + 4 within the vector.
uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

class PrintDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture don't share a directory or
        // a job file.
        dir_ =
            fs::temp_directory_path() /
            ("tz455-drawing-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left, so the checks that no job
        // exists start from an empty directory.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        job_ = (dir_ / "job.plt").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string job_;
};

TEST_F(PrintDrawing, CorpusDrawingsPrintHostRasterisedInInk) {
    for (const char* name :
         {"tech-cad-box.libreoffice.emf", "tech-ctrlbox-layout.fig2dev.emf",
          "fill-patterns.fig2dev.emf", "fill-tango-web-browser.libreoffice.emf"}) {
        SCOPED_TRACE(name);
        const ToolRun run =
            Tool("print " + kFixtures + "/" + name + " --host-raster --landscape -o " + job_);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(": 1 page, "), std::string::npos) << run.output;
        std::ifstream in(job_, std::ios::binary);
        const tztest::InkPlanes planes =
            tztest::DecodeInkPlanes(std::string(std::istreambuf_iterator<char>(in), {}));
        EXPECT_EQ(planes.error, "");
        // A blank page would decode without an error too, so the test also wants at least one dot
        // in any of the inks.
        std::size_t inked = 0;
        for (const auto& row : planes.rows) {
            for (const auto& ink : row) {
                for (uint8_t dots : ink) {
                    inked += dots != 0;
                }
            }
        }
        EXPECT_GT(inked, 0u);
    }
}

TEST_F(PrintDrawing, OnePagePerDrawing) {
    const std::string drawing = kFixtures + "/fill-patterns.fig2dev.emf";
    // The same file given twice must count as two pages: drawings are counted as they are listed,
    // not by distinct path.
    const ToolRun run =
        Tool("print " + drawing + " " + drawing + " --host-raster --fit -o " + job_);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(": 2 pages, "), std::string::npos) << run.output;
}

TEST_F(PrintDrawing, AutomaticPaperHoldsTheDrawingAtItsScale) {
    // The CAD box's frame is 259.4 x 190.4 mm: wider than A4, and so a page of its own size
    // with the margins; twice as large, twice as long.
    const std::string drawing = kFixtures + "/tech-cad-box.libreoffice.emf";
    // At 200 percent the frame is 518.8 x 380.8 mm, so both runs need a page that is no standard
    // paper and the summary calls it a user size.
    for (const char* scale : {"", " --scale 200"}) {
        SCOPED_TRACE(scale);
        const ToolRun run = Tool("print " + drawing + std::string(scale) +
                                 " --paper auto --host-raster -o " + job_);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("User Size"), std::string::npos) << run.output;
    }
    // --fit takes the scale from the paper and --paper auto takes the paper from the scale, so
    // together they settle neither and are refused as an argument error.
    EXPECT_EQ(Tool("print " + drawing + " --paper auto --fit -o " + job_).status, 2);
}

TEST_F(PrintDrawing, ADamagedDrawingIsNamedAndLeavesNoJob) {
    // The control box's first text record claims one character more than it holds.
    std::vector<uint8_t> bytes = ReadBytes(kFixtures + "/tech-ctrlbox-layout.fig2dev.emf");
    // Every EMF record begins with its type and its size in bytes, so adding the size leads to the
    // next one. Counting starts at 1 with the header, as the tool's message does. The loop ends at
    // a text record, type 84, so the fixture must contain one.
    std::size_t at = 0;
    uint32_t record = 1;
    while (Le32(bytes, at) != 84) {
        at += Le32(bytes, at + 4);
        ++record;
    }
    const uint32_t size = Le32(bytes, at + 4);
    // For example, a record of 100 bytes with its string at 76 has room for 12 characters.
    // Claiming 13 would end the string at 102, past the record. The record's size stays as it was,
    // so the records around it can still be walked.
    const uint32_t chars = (size - Le32(bytes, at + 48)) / 2 + 1; // after the string's offset
    std::memcpy(bytes.data() + at + 44, &chars, sizeof chars);
    const fs::path damaged = dir_ / "damaged.emf";
    WriteBytes(damaged, bytes);

    char offset[16];
    std::snprintf(offset, sizeof offset, "0x%zx", at);
    const ToolRun run = Tool("print " + damaged.string() + " --host-raster -o " + job_);
    EXPECT_EQ(run.status, 1);
    // The whole output is compared, so the run may print neither a usage text nor a summary
    // besides this message.
    EXPECT_EQ(run.output, "tz455: " + damaged.string() + ": record " + std::to_string(record) +
                              " (EXTTEXTOUTW) at offset " + offset +
                              ": string runs past the record\n");
    EXPECT_FALSE(fs::exists(job_));
}

TEST_F(PrintDrawing, SkippedRecordsCountedAndListed) {
    tztest::EmfBuilder b;
    // Type 118 is listed by its name, GRADIENTFILL, while 200 has none and is listed by number.
    // Two records of one type and one of the other let the test tell the total, 3, from the counts
    // per type.
    b.Record(118, {0, 0, 0, 0, 0, 0, 0}).Record(118, {0, 0, 0, 0, 0, 0, 0}).Record(200, {});
    const fs::path drawing = dir_ / "gradient.emf";
    WriteBytes(drawing, b.Finish());
    const ToolRun quiet = Tool("print " + drawing.string() + " --host-raster -o " + job_);
    // Skipped records are reported but don't fail the run: the job is still written with status 0.
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_EQ(
        quiet.output.rfind(drawing.string() + ": 3 records skipped (--verbose lists them)\n", 0),
        0u)
        << quiet.output;
    const ToolRun verbose =
        Tool("print " + drawing.string() + " --host-raster --verbose -o " + job_);
    EXPECT_EQ(verbose.output.rfind(drawing.string() + ": skipped 2 GRADIENTFILL, 1 type 200\n", 0),
              0u)
        << verbose.output;
}

TEST_F(PrintDrawing, ConflictingChoicesAreArgumentErrors) {
    const std::string drawing = kFixtures + "/fill-patterns.fig2dev.emf";
    // The first three rows combine choices that exclude each other, and the last gives a scale
    // that is out of range by itself.
    for (const std::string& arguments : {drawing + " --fit --scale 50", drawing + " --pages 2",
                                         drawing + " --chart", drawing + " --scale 0"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Tool("print " + arguments + " -o " + job_).status, 2);
        EXPECT_FALSE(fs::exists(job_));
    }
}

} // namespace
