/*
 * Runs documents through a printer and compares what the spooler recorded about them with what was
 * sent. The fixture's small wrappers start a document, write to it and read its bytes back by
 * index, while the tests vary where the data goes: memory, a file or an open descriptor. Calls
 * follow the order start document, write, end document, and one test breaks that order on purpose.
 * The last tests set write faults on the printer before starting a job and follow their effect to
 * the job's end.
 */
#include "spooler_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using tzspool::Text;
using tzspool::WriteFaults;
using tzspooltest::SpoolerTest;

// Turns each char into one code unit without decoding, so it gives a correct path for ASCII names.
Text Wide(const std::string& text) {
    return Text(text.begin(), text.end());
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class JobTest : public SpoolerTest {
protected:
    // The structure takes mutable pointers, so both texts are copied into locals that live until
    // the call returns. A null output leaves the job to the printer's own destination; the result
    // is the job id, or 0 on failure.
    DWORD Start(const char16_t* document, const char16_t* output = nullptr) {
        Text doc(document);
        Text out = output != nullptr ? Text(output) : Text();
        DOC_INFO_1W info{doc.data(), output != nullptr ? out.data() : nullptr, nullptr};
        return StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&info));
    }
    BOOL Write(const std::string& bytes, DWORD* written) {
        std::string copy = bytes;
        return WritePrinter(printer_, copy.data(), static_cast<DWORD>(copy.size()), written);
    }
    // EXPECT_LT records a failure but does not return, so the index is tested again before it is
    // used.
    std::string Bytes(size_t job) {
        const std::vector<tzspool::Job> jobs = tzspool::Jobs(name_);
        EXPECT_LT(job, jobs.size());
        return job < jobs.size() ? std::string(jobs[job].bytes.begin(), jobs[job].bytes.end())
                                 : std::string();
    }
};

TEST_F(JobTest, KeepsEachJobInMemory) {
    const DWORD first = Start(u"Site plan");
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(StartPagePrinter(printer_));
    DWORD written = 0;
    ASSERT_TRUE(Write("\aKesto_PM", &written));
    // The \a escape is one byte and Kesto_PM eight, which makes 9.
    EXPECT_EQ(written, 9u);
    ASSERT_TRUE(Write(";PG;", &written));
    ASSERT_TRUE(EndPagePrinter(printer_));
    ASSERT_TRUE(StartPagePrinter(printer_));
    ASSERT_TRUE(EndPagePrinter(printer_));
    ASSERT_TRUE(EndDocPrinter(printer_));

    const DWORD second = Start(u"Elevation");
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    // Written as two literals because E is a hex digit and would otherwise be read as part of the
    // \x escape. This job also shows that a write needs no started page.
    ASSERT_TRUE(Write("\x1b"
                      "E",
                      &written));

    // Taken while the second document is still open, which is why jobs[1] has not ended in this
    // copy; the check after ClosePrinter has to fetch the list again.
    const std::vector<tzspool::Job> jobs = tzspool::Jobs(name_);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].id, first);
    EXPECT_EQ(jobs[0].document, TZW("Site plan"));
    EXPECT_EQ(Bytes(0), "\aKesto_PM;PG;");
    EXPECT_EQ(jobs[0].pages, 2u);
    EXPECT_TRUE(jobs[0].ended);
    EXPECT_FALSE(jobs[0].cancelled);
    EXPECT_EQ(Bytes(1), "\x1b"
                        "E");
    EXPECT_FALSE(jobs[1].ended);

    ASSERT_TRUE(ClosePrinter(printer_));
    // TearDown closes whatever is not null here, so the closed handle must be cleared.
    printer_ = nullptr;
    EXPECT_TRUE(tzspool::Jobs(name_)[1].ended) << "closing the printer ends its document";
}

TEST_F(JobTest, CallsOutOfOrderFail) {
    DWORD written = 0xdeadbeef;
    struct Case {
        const char* what;
        BOOL (*call)(HANDLE);
    };
    const Case cases[] = {
        {"start page", StartPagePrinter},
        {"end page", EndPagePrinter},
        {"end document", EndDocPrinter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(c.call(printer_));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
    }
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(Write("x", &written));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));

    // A handle carries one open document: the second start returns 0 and must not leave an extra
    // job in the list.
    ASSERT_NE(Start(u"one"), 0u);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(Start(u"two"), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_STATE));
    EXPECT_EQ(tzspool::Jobs(name_).size(), 1u);
}

TEST_F(JobTest, WritesJobsToFiles) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tzspool-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir);
    const std::filesystem::path port = dir / "port.prn";
    const std::filesystem::path own = dir / "own.prn";
    {
        // The old text is longer than PLOT, so a job that overwrote without truncating would leave
        // a tail and fail the comparison. The block closes the stream, and so flushes it, before
        // the job opens the same file.
        std::ofstream stale(port, std::ios::binary);
        stale << "left over from an earlier, longer job";
    }
    ASSERT_TRUE(tzspool::SendJobsToFile(name_, Wide(port.string())));
    DWORD written = 0;
    ASSERT_NE(Start(u"to the port"), 0u);
    ASSERT_TRUE(Write("PLOT", &written));
    ASSERT_TRUE(EndDocPrinter(printer_));
    EXPECT_EQ(ReadFile(port), "PLOT") << "each job starts the file anew";

    const Text own_path = Wide(own.string());
    // A file named in the document overrides the printer's port for this job, and the port file
    // must keep the earlier job's bytes.
    ASSERT_NE(Start(u"own file", own_path.c_str()), 0u);
    ASSERT_TRUE(Write("OWN", &written));
    ASSERT_TRUE(EndDocPrinter(printer_));
    EXPECT_EQ(ReadFile(own), "OWN");
    EXPECT_EQ(ReadFile(port), "PLOT");

    const std::vector<tzspool::Job> jobs = tzspool::Jobs(name_);
    ASSERT_EQ(jobs.size(), 2u);
    // With a file as destination nothing is kept in memory, but written still counts the four
    // bytes.
    EXPECT_TRUE(jobs[0].bytes.empty());
    EXPECT_EQ(jobs[0].written, 4u);
    EXPECT_EQ(jobs[1].output_file, own_path);

    const Text missing = Wide((dir / "no such folder" / "job.prn").string());
    SetLastError(0xdeadbeef);
    // The missing folder is reported when the document starts, not at the first write.
    EXPECT_EQ(Start(u"nowhere", missing.c_str()), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    std::filesystem::remove_all(dir);
}

// As a filter's standard output: jobs one after the other on the open descriptor, which each
// job's end leaves open.
TEST_F(JobTest, WritesJobsToAnOpenDescriptor) {
    // Eight bytes fit in the pipe's own buffer, so the jobs can finish before anything reads the
    // other end.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_TRUE(tzspool::SendJobsToDescriptor(name_, ends[1]));
    DWORD written = 0;
    for (const char* bytes : {"PLOT", "MORE"}) {
        ASSERT_NE(Start(u"to the descriptor"), 0u);
        ASSERT_TRUE(Write(bytes, &written));
        ASSERT_TRUE(EndDocPrinter(printer_));
    }
    EXPECT_NE(fcntl(ends[1], F_GETFD), -1);
    // With the write end closed, the read below would see end of file instead of blocking if
    // nothing had arrived.
    close(ends[1]);
    char got[16] = {};
    EXPECT_EQ(read(ends[0], got, sizeof got), 8);
    close(ends[0]);
    EXPECT_STREQ(got, "PLOTMORE");
    EXPECT_EQ(tzspool::Jobs(name_).at(1).written, 4u);
    EXPECT_TRUE(tzspool::Jobs(name_).at(1).bytes.empty());
}

TEST_F(JobTest, WriteFaultsCancelTheJob) {
    struct Case {
        const char* what;
        // In order: the number of the call that fails, counted from 1 with 0 for none; the bytes a
        // job may take in total; the bytes one call may take.
        WriteFaults faults;
        std::vector<DWORD> accepted; // per call of four bytes; -1u marks a failed call
        std::string landed;
    };
    constexpr DWORD kFails = UINT32_MAX;
    // With a limit of 10 the calls take 4, 4 and 2 bytes, the third still succeeding as a short
    // write, and the fourth fails. With a limit of 8 nothing is left for the third call, so it
    // fails rather than succeeding with 0 bytes.
    const Case cases[] = {
        {"no faults", {}, {4, 4, 4, 4}, "aaaabbbbccccdddd"},
        {"third call fails",
         {3, tzspool::kNoLimit, tzspool::kNoLimit},
         {4, 4, kFails, kFails},
         "aaaabbbb"},
        {"first call fails",
         {1, tzspool::kNoLimit, tzspool::kNoLimit},
         {kFails, kFails, kFails, kFails},
         ""},
        {"ten bytes, then cancelled", {0, 10, tzspool::kNoLimit}, {4, 4, 2, kFails}, "aaaabbbbcc"},
        {"eight bytes, the limit met exactly",
         {0, 8, tzspool::kNoLimit},
         {4, 4, kFails, kFails},
         "aaaabbbb"},
        {"short writes", {0, tzspool::kNoLimit, 3}, {3, 3, 3, 3}, "aaabbbcccddd"},
        {"writes of nothing", {0, tzspool::kNoLimit, 0}, {0, 0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Index 0 below must be this case's job, so the jobs of the previous case go first.
        ASSERT_TRUE(tzspool::ClearJobs(name_));
        ASSERT_TRUE(tzspool::SetWriteFaults(name_, c.faults));
        ASSERT_NE(Start(u"faulty"), 0u);
        const std::string pieces[] = {"aaaa", "bbbb", "cccc", "dddd"};
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE("call " + std::to_string(i + 1));
            DWORD written = 0xdeadbeef;
            SetLastError(0xdeadbeef);
            const BOOL ok = Write(pieces[i], &written);
            if (c.accepted[i] == kFails) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(written, 0u);
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
            } else {
                EXPECT_TRUE(ok);
                EXPECT_EQ(written, c.accepted[i]);
            }
        }
        // Ending the document succeeds even when its writes were cancelled.
        ASSERT_TRUE(EndDocPrinter(printer_));
        EXPECT_EQ(Bytes(0), c.landed);
        // Looking at the last call is enough, because in this table a failed call is followed by
        // failures up to the end of the job.
        EXPECT_EQ(tzspool::Jobs(name_)[0].cancelled, c.accepted.back() == kFails);
    }
}

TEST_F(JobTest, FaultsCountPerJob) {
    // The second call of a job is to fail. If the count ran on from the first job, the second
    // job's first write would be call 3 and its failure would not fall on its own second write.
    ASSERT_TRUE(tzspool::SetWriteFaults(name_, {2, tzspool::kNoLimit, tzspool::kNoLimit}));
    DWORD written = 0;
    for (int job = 0; job < 2; ++job) {
        SCOPED_TRACE(job);
        ASSERT_NE(Start(u"again"), 0u);
        EXPECT_TRUE(Write("1", &written));
        EXPECT_FALSE(Write("2", &written));
        ASSERT_TRUE(EndDocPrinter(printer_));
    }
    EXPECT_EQ(Bytes(1), "1");
}

} // namespace
