/*
 * Carries out the Win32 file calls on POSIX descriptors. CreateFileW opens a descriptor and enters
 * it in a process-wide table under a new handle; the calls that read, write, seek or ask the size
 * look it up there, and CloseHandle takes it out. The table's lock covers the table and not the
 * reading or writing, so slow work on one file does not hold up the others. Failures of the system
 * are translated from errno to the thread's last error.
 */
#include "utf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tzplatform {
namespace {

// Open files by handle. Handles are small multiples of 4, never null or INVALID_HANDLE_VALUE.
struct FileTable {
    std::mutex lock;
    std::unordered_map<HANDLE, int> descriptors;
    // The value goes up by 4 with each open and is not turned back by a close, so a handle that
    // was closed is not found instead of reaching a newer file.
    ULONG_PTR next = 0x100;
};

// The table is never destroyed, so calls made while the process exits still find it and its lock.
FileTable& TheFiles() {
    static FileTable* files = new FileTable;
    return *files;
}

struct ErrnoError {
    int number;
    DWORD error;
};

constexpr ErrnoError kErrnoErrors[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},      {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},       {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},       {EROFS, ERROR_ACCESS_DENIED},
    {EEXIST, ERROR_FILE_EXISTS},         {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},           {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES}, {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {EBADF, ERROR_ACCESS_DENIED},        {EINVAL, ERROR_INVALID_PARAMETER},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},   {EXDEV, ERROR_NOT_SAME_DEVICE},
};

DWORD ErrorFromErrno(int number) {
    for (const ErrnoError& entry : kErrnoErrors) {
        if (entry.number == number) {
            return entry.error;
        }
    }
    // Numbers without an entry in the table end up here.
    return ERROR_GEN_FAILURE;
}

// A missing file in a missing directory is a missing path.
DWORD OpenError(int number, const std::string& path) {
    if (number != ENOENT) {
        return ErrorFromErrno(number);
    }
    // The slash stays in the directory, so "/x" checks "/" and not an empty path. A bare name
    // checks the current directory.
    size_t slash = path.find_last_of('/');
    std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat status;
    return stat(directory.c_str(), &status) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// 0 is a valid answer (OPEN_EXISTING adds no flags), so an unknown disposition is told by -1.
int DispositionFlags(DWORD disposition) {
    switch (disposition) {
    case CREATE_NEW:
        return O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
        return O_CREAT | O_TRUNC;
    case OPEN_EXISTING:
        return 0;
    case OPEN_ALWAYS:
        return O_CREAT;
    case TRUNCATE_EXISTING:
        return O_TRUNC;
    default:
        return -1;
    }
}

int AccessFlags(DWORD access) {
    bool read = (access & GENERIC_READ) != 0;
    bool write = (access & GENERIC_WRITE) != 0;
    // O_RDONLY is also the answer when neither right is asked for.
    return read && write ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
}

// The lock is released on return, and -1 stands for a handle that is not in the table.
int DescriptorOf(HANDLE file) {
    FileTable& files = TheFiles();
    std::lock_guard guard(files.lock);
    auto found = files.descriptors.find(file);
    return found == files.descriptors.end() ? -1 : found->second;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The path of this system's files; empty for none.
std::string NativePath(LPCWSTR path) {
    return path == nullptr ? std::string() : Utf8FromUtf16(View(path));
}

HANDLE FailOpen(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

DWORD FailPointer(DWORD error) {
    SetLastError(error);
    return INVALID_SET_FILE_POINTER;
}

} // namespace
} // namespace tzplatform

// Share modes, attributes and templates have no meaning natively. Opening an existing file
// with CREATE_ALWAYS or OPEN_ALWAYS succeeds with ERROR_ALREADY_EXISTS.
extern "C" HANDLE WINAPI CreateFileW(LPCWSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES,
                                     DWORD disposition, DWORD, HANDLE) {
    int flags = tzplatform::DispositionFlags(disposition);
    bool writes = (access & GENERIC_WRITE) != 0;
    // TRUNCATE_EXISTING changes the file and therefore needs GENERIC_WRITE.
    if (path == nullptr || flags < 0 || (disposition == TRUNCATE_EXISTING && !writes)) {
        return tzplatform::FailOpen(ERROR_INVALID_PARAMETER);
    }
    std::string file = tzplatform::NativePath(path);
    if (file.empty()) {
        return tzplatform::FailOpen(ERROR_PATH_NOT_FOUND);
    }
    struct stat before;
    // This has to be asked before open, which may create the file and does not tell whether it was
    // there.
    bool existed = stat(file.c_str(), &before) == 0;
    // Without this check a directory would open for reading, as open allows that with O_RDONLY.
    if (existed && S_ISDIR(before.st_mode)) {
        return tzplatform::FailOpen(ERROR_ACCESS_DENIED);
    }
    // The process's umask takes its bits away from 0666. O_CLOEXEC keeps the descriptor out of
    // programs started later.
    int descriptor = open(file.c_str(), tzplatform::AccessFlags(access) | flags | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return tzplatform::FailOpen(tzplatform::OpenError(errno, file));
    }
    tzplatform::FileTable& files = tzplatform::TheFiles();
    std::lock_guard guard(files.lock);
    HANDLE handle = reinterpret_cast<HANDLE>(files.next);
    files.next += 4;
    files.descriptors.emplace(handle, descriptor);
    bool reopened = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
    // Success sets the last error too, so that callers can tell a new file from an existing one
    // without meeting an older error.
    SetLastError(reopened ? ERROR_ALREADY_EXISTS : NO_ERROR);
    return handle;
}

// Reads until the count or the end of the file; at the end it succeeds with fewer bytes.
extern "C" BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read,
                                LPOVERLAPPED overlapped) {
    if (read != nullptr) {
        *read = 0;
    }
    int descriptor = tzplatform::DescriptorOf(file);
    if (descriptor < 0) {
        return tzplatform::Fail(ERROR_INVALID_HANDLE);
    }
    // Overlapped requests are refused, since both transfers here run at the descriptor's current
    // position.
    if (overlapped != nullptr || (buffer == nullptr && toRead > 0)) {
        return tzplatform::Fail(ERROR_INVALID_PARAMETER);
    }
    BYTE* out = static_cast<BYTE*>(buffer);
    DWORD done = 0;
    while (done < toRead) {
        ssize_t got = ::read(descriptor, out + done, toRead - done);
        // A signal that arrives before any byte was read is no failure, and the read is repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // The handle was found in the table, so EBADF here means that the file was opened
            // without the right to read.
            return tzplatform::Fail(errno == EBADF ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT);
        }
        if (got == 0) {
            break;
        }
        done += static_cast<DWORD>(got);
        if (read != nullptr) {
            *read = done;
        }
    }
    return TRUE;
}

// Writes everything or fails; *written tells how much reached the file.
extern "C" BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                                 LPOVERLAPPED overlapped) {
    if (written != nullptr) {
        *written = 0;
    }
    int descriptor = tzplatform::DescriptorOf(file);
    if (descriptor < 0) {
        return tzplatform::Fail(ERROR_INVALID_HANDLE);
    }
    if (overlapped != nullptr || (buffer == nullptr && toWrite > 0)) {
        return tzplatform::Fail(ERROR_INVALID_PARAMETER);
    }
    const BYTE* in = static_cast<const BYTE*>(buffer);
    DWORD done = 0;
    while (done < toWrite) {
        ssize_t put = ::write(descriptor, in + done, toWrite - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // A write that takes no bytes is treated as a full disk, which also keeps the loop
            // from running forever.
            int number = put < 0 ? errno : ENOSPC;
            // As in ReadFile, EBADF stands for a file opened without the needed right.
            return tzplatform::Fail(number == EBADF ? ERROR_ACCESS_DENIED
                                                    : tzplatform::ErrorFromErrno(number));
        }
        done += static_cast<DWORD>(put);
        if (written != nullptr) {
            *written = done;
        }
    }
    return TRUE;
}

// Without distanceHigh the distance is a signed 32-bit value and the new position must fit in
// 32 bits. Success clears the last error, since the low part may equal
// INVALID_SET_FILE_POINTER.
extern "C" DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh,
                                       DWORD method) {
    int descriptor = tzplatform::DescriptorOf(file);
    if (descriptor < 0) {
        return tzplatform::FailPointer(ERROR_INVALID_HANDLE);
    }
    if (method > FILE_END) {
        return tzplatform::FailPointer(ERROR_INVALID_PARAMETER);
    }
    // With a high part the low part joins unsigned, so its top bit is not taken for a sign. High
    // -1 and low -16 make -16, and high 0 with low 0x80000000 makes +2147483648.
    int64_t move = distanceHigh == nullptr
                       ? int64_t(distance)
                       : int64_t((uint64_t(uint32_t(*distanceHigh)) << 32) | uint32_t(distance));
    struct stat status;
    off_t current = lseek(descriptor, 0, SEEK_CUR);
    if (current < 0 || fstat(descriptor, &status) != 0) {
        return tzplatform::FailPointer(tzplatform::ErrorFromErrno(errno));
    }
    int64_t base = method == FILE_BEGIN ? 0 : (method == FILE_CURRENT ? current : status.st_size);
    int64_t target = 0;
    // The sum is tested for overflow first, because a wrapped result could pass the checks below
    // as a valid position.
    if (__builtin_add_overflow(base, move, &target)) {
        return tzplatform::FailPointer(ERROR_INVALID_PARAMETER);
    }
    if (target < 0) {
        return tzplatform::FailPointer(ERROR_NEGATIVE_SEEK);
    }
    if (distanceHigh == nullptr && target > int64_t(UINT32_MAX)) {
        return tzplatform::FailPointer(ERROR_INVALID_PARAMETER);
    }
    // The position was worked out above and is set from the start of the file for each method. It
    // may lie past the end.
    if (lseek(descriptor, target, SEEK_SET) < 0) {
        return tzplatform::FailPointer(tzplatform::ErrorFromErrno(errno));
    }
    if (distanceHigh != nullptr) {
        *distanceHigh = static_cast<LONG>(uint64_t(target) >> 32);
    }
    SetLastError(NO_ERROR);
    // Position 0x100000010 returns 0x10 and puts 1 into *distanceHigh.
    return static_cast<DWORD>(uint64_t(target) & 0xffffffff);
}

extern "C" DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    int descriptor = tzplatform::DescriptorOf(file);
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(status.st_size);
    if (sizeHigh != nullptr) {
        *sizeHigh = static_cast<DWORD>(size >> 32);
    }
    // A size of 0xFFFFFFFF has the same low part as INVALID_FILE_SIZE, and only the cleared last
    // error tells the two apart.
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size & 0xffffffff);
}

extern "C" BOOL WINAPI CloseHandle(HANDLE object) {
    tzplatform::FileTable& files = tzplatform::TheFiles();
    int descriptor = -1;
    {
        std::lock_guard guard(files.lock);
        auto found = files.descriptors.find(object);
        if (found == files.descriptors.end()) {
            return tzplatform::Fail(ERROR_INVALID_HANDLE);
        }
        descriptor = found->second;
        // The entry is removed under the lock before the descriptor is closed. Of two threads
        // closing the same handle one gets the descriptor and the other ERROR_INVALID_HANDLE.
        files.descriptors.erase(found);
    }
    close(descriptor);
    return TRUE;
}

extern "C" BOOL WINAPI DeleteFileW(LPCWSTR path) {
    std::string file = tzplatform::NativePath(path);
    struct stat status;
    // The stat call comes first to report a missing file or path and to recognise directories. A
    // null path becomes an empty one and fails as ERROR_PATH_NOT_FOUND.
    if (file.empty() || stat(file.c_str(), &status) != 0) {
        return tzplatform::Fail(file.empty() ? ERROR_PATH_NOT_FOUND
                                             : tzplatform::OpenError(errno, file));
    }
    if (S_ISDIR(status.st_mode)) {
        return tzplatform::Fail(ERROR_ACCESS_DENIED);
    }
    // Only the name goes away: handles still open on the file keep working until they are closed.
    return unlink(file.c_str()) == 0 ? TRUE : tzplatform::Fail(tzplatform::ErrorFromErrno(errno));
}

extern "C" BOOL WINAPI MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    std::string source = tzplatform::NativePath(from);
    std::string target = tzplatform::NativePath(to);
    if (source.empty() || target.empty()) {
        return tzplatform::Fail(ERROR_PATH_NOT_FOUND);
    }
    struct stat status;
    if (stat(source.c_str(), &status) != 0) {
        return tzplatform::Fail(tzplatform::OpenError(errno, source));
    }
    // rename replaces an existing target without asking, so a missing flag has to be honoured
    // before it.
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0 && stat(target.c_str(), &status) == 0) {
        return tzplatform::Fail(ERROR_ALREADY_EXISTS);
    }
    // The source was found above, so a missing path here points to the target: moving a.txt to
    // gone/b.txt without a directory gone gives ERROR_PATH_NOT_FOUND.
    return rename(source.c_str(), target.c_str()) == 0
               ? TRUE
               : tzplatform::Fail(tzplatform::OpenError(errno, target));
}
