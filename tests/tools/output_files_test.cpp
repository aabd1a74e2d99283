// The tool's output files as a careless user and as several at once meet them: a regular file
// is replaced only by a complete output, devices, FIFOs and standard output are written through,
// links are followed, interrupted and failed commands leave nothing behind, an output onto an
// input is refused before any work.
#include <gtest/gtest.h>

#include "outputfile.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

// Runs the built tool as a child process and checks its exit code, its messages and what it leaves
// on disk; the last test drives OutputFile directly. ToolProcess starts a program and Wait turns
// its status into an Ended. The fixture gives a test its own folder, where Tool and Shell leave
// the child's output in out.txt and err.txt until the next run truncates them. Job makes reference
// bytes with a separate run, so the comparisons rely on equal arguments giving equal bytes.
// Entries lists a whole folder, which brings leftover temporary files to light.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, with no error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// How a run of the tool ended: its exit code, or the signal that ended it.
struct Ended {
    // Stays -1 unless the process exited by itself, so a run that was killed or could not be
    // started matches neither 0 nor 1.
    int code = -1;
    int signal = 0;
};

// The tool (or another program) run without a shell, its standard output and error going to
// files.
class ToolProcess {
public:
    ToolProcess(const std::vector<std::string>& arguments, const std::string& out,
                const std::string& err, const char* program = TZ455_TOOL) {
        // argv will point into these strings, so the list has to be complete before the loop below
        // takes the pointers; adding a word afterwards could move them.
        std::vector<std::string> words = {program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    void Signal(int signal) const { kill(pid_, signal); }

    Ended Wait() const {
        int status = 0;
        Ended ended;
        // With a pid of -1 waitpid would wait for any child at all, hence the check for a failed
        // start. The call also reaps the child, so Wait is meant to be called once per run.
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
            ended.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        return ended;
    }

private:
    // Copies hold the same pid, and no destructor stops or reaps the process, so a vector of runs
    // can grow freely.
    pid_t pid_ = -1;
};

class OutputFiles : public ::testing::Test {
protected:
    // The process id and the test's name keep test programs running side by side out of each
    // other's folders. Process ids come round again, so a folder left by an earlier run is cleared
    // first: the tests compare complete listings.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tz455-output-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the tool to the end; what it printed is in out() and err().
    Ended Tool(const std::vector<std::string>& arguments, const std::string& out = "") {
        return ToolProcess(arguments, out.empty() ? Path("out.txt") : out, Path("err.txt")).Wait();
    }
    // A shell's command line, for the limits only a shell sets.
    Ended Shell(const std::string& command) {
        return ToolProcess({"-c", command}, Path("out.txt"), Path("err.txt"), "/bin/sh").Wait();
    }
    std::string out() const { return ReadFile(Path("out.txt")); }
    std::string err() const { return ReadFile(Path("err.txt")); }

    // A job of empty pages as the tool writes it to a regular file.
    std::string Job(const std::string& document, int pages = 2) {
        // The reference has a name of its own and is removed again, so it does not show up in
        // Entries. The run does overwrite out.txt and err.txt.
        const std::string path = Path("reference-" + document + ".plt");
        EXPECT_EQ(
            Tool({"print", "--pages", std::to_string(pages), "--doc-name", document, "-o", path})
                .code,
            0)
            << err();
        const std::string bytes = ReadFile(path);
        fs::remove(path);
        return bytes;
    }

    // The names in a folder, as a sorted list.
    static std::vector<std::string> Entries(const fs::path& folder) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives no fixed order, so the expected lists in the tests are
        // written in this sorted order.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

using List = std::vector<std::string>;

TEST_F(OutputFiles, ARegularFileIsReplacedOnlyByACompleteJob) {
    const std::string job = Path("job.plt");
    WriteFile(job, "the old job");
    fs::permissions(job, fs::perms(0640));
    WriteFile(job + ".partial", "the user's own file");

    EXPECT_EQ(Tool({"print", "--pages", "1", "--paper", "no such paper", "-o", job}).code, 1);
    EXPECT_EQ(ReadFile(job), "the old job");
    EXPECT_EQ(Entries(dir_), (List{"err.txt", "job.plt", "job.plt.partial", "out.txt"}));

    EXPECT_EQ(Tool({"print", "--pages", "2", "--doc-name", "Plan", "-o", job}).code, 0) << err();
    EXPECT_EQ(ReadFile(job), Job("Plan"));
    EXPECT_EQ(fs::status(job).permissions(), fs::perms(0640));
    EXPECT_EQ(ReadFile(job + ".partial"), "the user's own file");
}

TEST_F(OutputFiles, DevicesFifosAndStandardOutputAreWrittenThrough) {
    const std::string expected = Job("Plan");

    const std::string fifo = Path("plotter");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO blocks until the other end is opened as well, so the reader needs a thread of
    // its own while the tool writes. ReadFile returns at end of file, once the tool has closed its
    // end.
    std::thread reader([&] { received = ReadFile(fifo); });
    EXPECT_EQ(Tool({"print", "--pages", "2", "--doc-name", "Plan", "-o", fifo}).code, 0) << err();
    reader.join();
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(fs::is_fifo(fifo));

    EXPECT_EQ(Tool({"print", "--pages", "2", "--doc-name", "Plan", "-o", "-"}).code, 0) << err();
    EXPECT_EQ(out(), expected);
    // The summary goes to standard error, so that standard output holds the bytes of the job and
    // nothing else. Comparing rfind from position 0 with 0 tests for a prefix.
    EXPECT_EQ(err().rfind("wrote -: 2 pages, " + std::to_string(expected.size()) + " bytes", 0), 0u)
        << err();

    EXPECT_EQ(Tool({"print", "--pages", "1", "-o", "/dev/null"}).code, 0) << err();
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(OutputFiles, ALinkIsFollowedAndItsTargetReplacedInItsFolder) {
    fs::create_directories(dir_ / "jobs");
    fs::create_directories(dir_ / "links");
    WriteFile(dir_ / "jobs" / "job.plt", "the old job");
    fs::create_symlink("../jobs/job.plt", dir_ / "links" / "job.plt");
    // new.plt does not exist yet: the print has to create the target of a dangling link and leave
    // the link in place.
    fs::create_symlink("../jobs/new.plt", dir_ / "links" / "new.plt");

    for (const char* link : {"links/job.plt", "links/new.plt"}) {
        SCOPED_TRACE(link);
        EXPECT_EQ(Tool({"print", "--pages", "2", "--doc-name", "Plan", "-o", Path(link)}).code, 0)
            << err();
        EXPECT_TRUE(fs::is_symlink(Path(link)));
        EXPECT_EQ(ReadFile(Path(link)), Job("Plan"));
    }
    EXPECT_EQ(Entries(dir_ / "jobs"), (List{"job.plt", "new.plt"}));
    EXPECT_EQ(Entries(dir_ / "links"), (List{"job.plt", "new.plt"}));
}

TEST_F(OutputFiles, PrintsToOneFileAtOnceLeaveOneWholeJob) {
    constexpr int kPrints = 8;
    std::vector<std::string> jobs;
    for (int i = 0; i < kPrints; ++i) {
        jobs.push_back(Job("Plan" + std::to_string(i)));
    }
    const std::string same = Path("same.plt");
    std::vector<ToolProcess> runs;
    for (int i = 0; i < kPrints; ++i) {
        const std::string log = Path("log" + std::to_string(i));
        // Starting a run does not wait for it, so the eight can overlap; each has its own log,
        // since a shared one would be truncated by the next start.
        runs.emplace_back(
            List{"print", "--pages", "2", "--doc-name", "Plan" + std::to_string(i), "-o", same},
            log, log);
    }
    for (int i = 0; i < kPrints; ++i) {
        EXPECT_EQ(runs[i].Wait().code, 0) << ReadFile(Path("log" + std::to_string(i)));
    }
    // Which print comes last is not fixed, so the file may equal any one of the eight jobs. A mix
    // of two different jobs would match none.
    EXPECT_NE(std::find(jobs.begin(), jobs.end(), ReadFile(same)), jobs.end());
    for (const std::string& name : Entries(dir_)) {
        EXPECT_TRUE(name == "same.plt" || name.rfind("log", 0) == 0 || name == "err.txt" ||
                    name == "out.txt")
            << name;
    }
}

TEST_F(OutputFiles, AnInterruptedPrintLeavesTheOldJobAndNoTemporaryFile) {
    const std::string job = Path("job.plt");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        WriteFile(job, "the old job");
        const ToolProcess run({"print", "--chart", "--pages", "100", "-o", job}, Path("out.txt"),
                              Path("err.txt"));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Three entries are there anyway: job.plt, out.txt and err.txt. A fourth is the tool's
        // temporary file, the sign that the print is under way. The deadline ends the wait if none
        // appears.
        while (Entries(dir_).size() < 4 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(Entries(dir_).size(), 4u) << "no temporary file appeared";
        run.Signal(signal);
        // The tool has to die of the signal itself: if it cleaned up and then called exit, signal
        // would be 0 here.
        EXPECT_EQ(run.Wait().signal, signal);
        EXPECT_EQ(Entries(dir_), (List{"err.txt", "job.plt", "out.txt"}));
        EXPECT_EQ(ReadFile(job), "the old job");
    }
}

TEST_F(OutputFiles, AnOutputOntoAnInputOrAFolderIsRefusedBeforeAnyWork) {
    // None of the inputs is valid, so a tool that parsed them before checking the output path
    // would report a damaged file instead of the expected message.
    WriteFile(Path("a.png"), "not even a picture");
    WriteFile(Path("j.plt"), "not even a job");
    WriteFile(Path("d.dm"), "not even a DEVMODE");
    // The same file under another name: comparing the two paths as text would miss it.
    fs::create_symlink("a.png", dir_ / "b.png");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"print", "--raster", Path("a.png"), "-o", Path("a.png")},
         "tz455 print: cannot write " + Path("a.png") + ": it is also the input " + Path("a.png")},
        {{"print", "--raster", Path("a.png"), "-o", Path("b.png")},
         "tz455 print: cannot write " + Path("b.png") + ": it is also the input " + Path("a.png")},
        {{"preview", Path("j.plt"), "-o", Path("j.plt")},
         "tz455 preview: cannot write " + Path("j.plt") + ": it is also the input " +
             Path("j.plt")},
        {{"settings", "convert", Path("d.dm"), Path("d.dm")},
         "tz455 settings: cannot write " + Path("d.dm") + ": it is also the input " + Path("d.dm")},
        {{"settings", "show", "--stored", Path("d.dm"), "--out", Path("d.dm")},
         "tz455 settings: cannot write " + Path("d.dm") + ": it is also the input " + Path("d.dm")},
        {{"print", "--pages", "1", "-o", dir_.string()},
         "tz455 print: cannot write " + dir_.string() + ": it is a folder"},
        {{"preview", Path("j.plt"), "-o", dir_.string() + "/"},
         "tz455 preview: cannot write " + dir_.string() + "/: it is a folder"},
        {{"print", "--pages", "1", "-o", Path("none/job.plt")},
         "tz455 print: cannot write " + Path("none/job.plt") + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        EXPECT_EQ(Tool(c.arguments).code, 1);
        EXPECT_EQ(err(), c.message + "\n");
        EXPECT_EQ(ReadFile(Path("a.png")), "not even a picture");
        EXPECT_EQ(ReadFile(Path("j.plt")), "not even a job");
        EXPECT_EQ(ReadFile(Path("d.dm")), "not even a DEVMODE");
        EXPECT_EQ(Entries(dir_), (List{"a.png", "b.png", "d.dm", "err.txt", "j.plt", "out.txt"}));
    }
}

TEST_F(OutputFiles, AFailedWriteToStandardOutputExitsOne) {
    const std::string job = Path("job.plt");
    ASSERT_EQ(Tool({"print", "--pages", "1", "-o", job}).code, 0) << err();
    ASSERT_EQ(Tool({"settings", "show", "--out", Path("d.dm")}).code, 0) << err();
    const std::vector<std::string> commands[] = {
        {"help"},
        {"tables", std::getenv("TZ455DAT")},
        {"inspect", job},
        {"settings", "show"},
        {"settings", "convert", Path("d.dm"), "-"},
        {"print", "--pages", "1", "-o", "-"},
        {"preview", job, "-o", "-"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0] + " " + command.back());
        // Writes to /dev/full fail with ENOSPC. Short output such as the help may sit in a buffer
        // until the end, so a failure of the last flush has to count too.
        EXPECT_EQ(Tool(command, "/dev/full").code, 1);
        EXPECT_EQ(err().rfind("tz455 " + command[0] + ": cannot write", 0), 0u) << err();
    }
}

// The job's file cut at every 512-byte step of its writes (the file-size limit, whose signal is
// ignored, so that the write fails): the print fails, and the old job stays whole and alone.
TEST_F(OutputFiles, AWriteFailingAtAnyPointLeavesTheOldJob) {
    constexpr int kPages = 40;
    const std::string expected = Job("Plan", kPages);
    const std::string job = Path("job.plt");
    constexpr size_t kBlock = 512; // the shell's unit of ulimit -f
    // Ends at the last limit that is still too small. A job of 1300 bytes would be tried with 0, 1
    // and 2 blocks, that is 0, 512 and 1024 bytes; 3 blocks make 1536 and would let it succeed.
    for (size_t blocks = 0; blocks * kBlock < expected.size(); ++blocks) {
        SCOPED_TRACE(blocks);
        WriteFile(job, "the old job");
        // An ignored signal stays ignored across exec, so the tool inherits the trap and its write
        // returns an error where SIGXFSZ would kill it.
        const std::string command = "ulimit -f " + std::to_string(blocks) + "; trap '' XFSZ; " +
                                    TZ455_TOOL + " print --pages " + std::to_string(kPages) +
                                    " --doc-name Plan -o " + job;
        // The shell passes on the exit code of its last command, the tool. The limit also covers
        // err.txt, so with 0 blocks no message can be stored and the exit code alone tells of the
        // failure.
        EXPECT_EQ(Shell(command).code, 1) << err();
        EXPECT_EQ(ReadFile(job), "the old job");
        EXPECT_EQ(Entries(dir_), (List{"err.txt", "job.plt", "out.txt"}));
    }
}

// An output left uncommitted, as when a write fails half-way, keeps the old file whole.
TEST_F(OutputFiles, AnUncommittedOutputLeavesTheOldFile) {
    const std::string file = Path("settings.dm");
    WriteFile(file, "the old DEVMODE");
    {
        tz455::OutputFile output(file, {});
        output.Write("the first half", 14);
    }
    EXPECT_EQ(ReadFile(file), "the old DEVMODE");
    EXPECT_EQ(Entries(dir_), (List{"settings.dm"}));

    tz455::OutputFile output(file, {});
    output.Write("the new DEVMODE", 15);
    EXPECT_EQ(ReadFile(file), "the old DEVMODE");
    output.Commit();
    EXPECT_EQ(ReadFile(file), "the new DEVMODE");
    // output is still alive here, so the temporary file has to be gone after Commit itself, not
    // after the destructor.
    EXPECT_EQ(Entries(dir_), (List{"settings.dm"}));

    tz455::OutputFile full("/dev/full", {});
    // EXPECT_THROW checks the type alone, so the inner handler compares the text and throws the
    // error on.
    EXPECT_THROW(
        try { full.Write("bytes", 5); } catch (const tz455::OutputError& error) {
            EXPECT_STREQ(error.what(), "cannot write /dev/full: No space left on device");
            throw;
        },
        tz455::OutputError);
}

} // namespace
