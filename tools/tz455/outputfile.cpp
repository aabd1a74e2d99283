/*
 * Writes a command's output so that a regular target changes only at the end. The constructor
 * resolves links, checks the target and creates a temporary file beside it; Write or a writer
 * using WritePath fills that file, and Commit renames it over the target. Without a Commit the
 * destructor unlinks it. The signal handler does the same on an interrupt, through g_temporary and
 * g_armed, which change only while SignalsHeld blocks the signals. Other targets have no temporary
 * file and receive the bytes directly.
 */
#include "outputfile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace tz455 {
namespace {

namespace fs = std::filesystem;

// Links followed before the target counts as a loop, as the system's own limit.
constexpr int kMaxLinks = 40;
constexpr mode_t kNewFileMode = 0666;
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary file an interrupting signal removes: one output per process at a time.
char g_temporary[PATH_MAX];
// Set only while g_temporary names an existing file of ours; this type can be read safely from a
// signal handler.
volatile sig_atomic_t g_armed = 0;

// Removes the temporary file, then ends the process as the signal would have.
extern "C" void RemoveTemporaryAndExit(int signal) {
    if (g_armed) {
        unlink(g_temporary);
    }
    raise(signal); // SA_RESETHAND restored the default action, delivered on return
}

// Holds the cleaned signals off while the temporary file changes hands.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kCleanedSignals) {
            sigaddset(&held, signal);
        }
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    // Restores the caller's mask instead of unblocking outright; a signal that arrived meanwhile
    // is delivered now.
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

void InstallCleanup() {
    struct sigaction action = {};
    action.sa_handler = RemoveTemporaryAndExit;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : kCleanedSignals) {
        sigaction(signal, &action, nullptr);
    }
}

std::string Reason(int error) {
    return std::strerror(error);
}

// The file a path names once its links are followed; the path itself when it does not exist.
std::string FollowLinks(const std::string& path) {
    fs::path current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info;
        // A link to a missing file ends here too, with the missing path, so the output is created
        // where the link points.
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current.string();
        }
        std::error_code error;
        const fs::path link = fs::read_symlink(current, error);
        if (error) {
            throw OutputError("cannot write " + path + ": " + error.message());
        }
        // A relative link counts from the folder that holds it: /a/x linking to y leads to /a/y.
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    throw OutputError("cannot write " + path + ": " + Reason(ELOOP));
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

mode_t NewFileMode() {
    // The umask can be read only by setting it, so it is put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

} // namespace

OutputFile::OutputFile(const std::string& name, const std::vector<std::string>& inputs)
    : name_(name) {
    if (IsStandardOutput()) {
        writePath_ = "/dev/stdout";
        fd_ = STDOUT_FILENO;
        return;
    }
    target_ = FollowLinks(name);
    struct stat target;
    const bool exists = stat(target_.c_str(), &target) == 0;
    // Only a missing target may pass; with another error, such as a folder that may not be
    // searched, nothing is known about it.
    if (!exists && errno != ENOENT) {
        Fail(errno);
    }
    // The empty file name catches "out/" even when no such folder exists.
    if ((exists && S_ISDIR(target.st_mode)) || fs::path(target_).filename().empty()) {
        throw OutputError("cannot write " + name_ + ": it is a folder");
    }
    for (const std::string& input : inputs) {
        struct stat read;
        // Device and inode are compared, not names, so an input reached by another path or a hard
        // link is recognised.
        if (exists && !input.empty() && stat(input.c_str(), &read) == 0 && SameFile(read, target)) {
            throw OutputError("cannot write " + name_ + ": it is also the input " + input);
        }
    }
    atomic_ = !exists || S_ISREG(target.st_mode);
    if (!atomic_) {
        writePath_ = target_;
        return;
    }
    // Appended piece by piece: GCC 12 sees a false overlap in "." + string&& at -O3.
    std::string hidden = ".";
    hidden += fs::path(target_).filename().string();
    hidden += ".XXXXXX";
    // The same folder means the same file system, without which rename could not replace the
    // target in one step.
    const fs::path temporary = fs::path(target_).parent_path() / hidden;
    if (temporary.string().size() >= sizeof g_temporary) {
        Fail(ENAMETOOLONG);
    }
    {
        // A signal between creating the file and arming the handler would otherwise leave the file
        // behind.
        const SignalsHeld held;
        std::strcpy(g_temporary, temporary.c_str());
        fd_ = mkostemp(g_temporary, O_CLOEXEC);
        if (fd_ < 0) {
            Fail(errno);
        }
        writePath_ = g_temporary;
        g_armed = 1;
        InstallCleanup();
    }
    // mkostemp gives access to the owner alone. A replaced file passes on its permission bits; a
    // new one gets 0666 less the umask, so 0644 under 022.
    if (fchmod(fd_, exists ? target.st_mode & 07777 : NewFileMode()) != 0) {
        Fail(errno);
    }
}

OutputFile::~OutputFile() {
    if (atomic_ && !committed_ && fd_ >= 0) {
        const SignalsHeld held;
        unlink(writePath_.c_str());
        g_armed = 0;
    }
    if (fd_ >= 0 && fd_ != STDOUT_FILENO) {
        close(fd_);
    }
}

void OutputFile::Write(const void* bytes, size_t size) {
    // Reached for a device or FIFO at the first Write. It stays unopened if the writer opens
    // WritePath itself, and needs no O_CREAT because the target exists.
    if (fd_ < 0) {
        fd_ = open(writePath_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) {
            Fail(errno);
        }
    }
    const auto* next = static_cast<const char*>(bytes);
    // One write may take only part of the bytes, so the loop goes on from where it stopped; an
    // interrupted call is repeated.
    while (size > 0) {
        const ssize_t written = write(fd_, next, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            Fail(written < 0 ? errno : EIO);
        }
        next += written;
        size -= static_cast<size_t>(written);
    }
}

void OutputFile::Commit() {
    if (!atomic_) {
        const int fd = fd_ == STDOUT_FILENO ? -1 : fd_;
        // Cleared before closing, so that the destructor does not close the descriptor again if
        // close reports an error.
        fd_ = -1;
        if (fd >= 0 && close(fd) != 0) {
            Fail(errno);
        }
        committed_ = true;
        return;
    }
    // The data must be on disk before the name changes, or a crash could leave the target
    // incomplete.
    if (fsync(fd_) != 0) {
        Fail(errno);
    }
    const SignalsHeld held;
    if (rename(writePath_.c_str(), target_.c_str()) != 0) {
        Fail(errno);
    }
    committed_ = true;
    g_armed = 0;
}

void OutputFile::Fail(int error) const {
    throw OutputError("cannot write " + name_ + ": " + Reason(error));
}

} // namespace tz455
