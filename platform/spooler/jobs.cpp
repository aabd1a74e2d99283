// Jobs: one document at a time per handle, its bytes kept in memory or written to a file,
// with the write faults of tzplatform/spooler_control.h.
#include "store.h"
#include "../kernel/utf.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

using namespace tzspool;

namespace {

// One sequence for all printers, guarded by Lock(). It starts at 1 because StartDocPrinterW
// returns 0 for failure.
DWORD g_next_job_id = 1;

constexpr DWORD kOpenFailure[][2] = {
    {ENOENT, ERROR_PATH_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_ACCESS_DENIED},
};

// Translates errno from opening the output into a Win32 error; a value not in the table becomes
// ERROR_WRITE_FAULT.
DWORD OpenError(int error) {
    for (const auto& entry : kOpenFailure) {
        if (entry[0] == static_cast<DWORD>(error)) {
            return entry[1];
        }
    }
    return ERROR_WRITE_FAULT;
}

// The open document of h, or null with the last error set.
Handle* JobHandle(HANDLE h) {
    Handle* handle = FindHandle(h);
    // For a bad handle FindHandle has already set the last error, so only the missing document is
    // reported here.
    if (handle != nullptr && !handle->has_job) {
        SetLastError(ERROR_SPL_NO_STARTDOC);
        return nullptr;
    }
    return handle;
}

// How many of `size` bytes the printer's faults let this call write; false cancels the job.
bool Admit(const WriteFaults& faults, const OpenJob& open, DWORD& size) {
    // WritePrinter counts the call before asking, so the first write is call 1 and a failing_call
    // of 3 refuses the third.
    if (open.calls == faults.failing_call) {
        return false;
    }
    // The inner min keeps the subtraction from wrapping below zero. With a limit of 1000 and 900
    // written the room is 100, so a write of 300 is cut to 100, or to 64 when chunk_limit is 64.
    const uint64_t room =
        faults.byte_limit - std::min<uint64_t>(open.job->written, faults.byte_limit);
    // At the limit the call fails and cancels the job; it does not succeed with zero bytes.
    if (faults.byte_limit != kNoLimit && room == 0) {
        return false;
    }
    size = static_cast<DWORD>(std::min<uint64_t>({size, room, faults.chunk_limit}));
    return true;
}

} // namespace

// Returns the job's id, or 0 with the last error set. The output is opened before the job is
// registered, so a failed open leaves the printer and the handle unchanged and uses up no id.
extern "C" DWORD WINAPI StartDocPrinterW(HANDLE h, DWORD level, LPBYTE info) {
    std::lock_guard<std::mutex> guard(Lock());
    Handle* handle = FindHandle(h);
    if (handle == nullptr) {
        return 0;
    }
    if (level != 1) {
        SetLastError(ERROR_INVALID_LEVEL);
        return 0;
    }
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (handle->has_job) {
        SetLastError(ERROR_INVALID_PRINTER_STATE);
        return 0;
    }
    const auto* doc = reinterpret_cast<const DOC_INFO_1W*>(info);
    auto job = std::make_shared<Job>();
    job->document = doc->pDocName != nullptr ? Text(doc->pDocName) : Text();
    // The document's own file comes first, then the printer's. A non-null but empty pOutputFile
    // hides job_file as well, and the job goes to the descriptor or into memory.
    job->output_file =
        doc->pOutputFile != nullptr ? Text(doc->pOutputFile) : handle->printer->job_file;
    std::FILE* file = nullptr;
    if (!job->output_file.empty()) {
        file = std::fopen(tzplatform::Utf8FromUtf16(job->output_file).c_str(), "wb");
        if (file == nullptr) {
            SetLastError(OpenError(errno));
            return 0;
        }
    } else if (handle->printer->job_descriptor >= 0) {
        // A copy of the descriptor, so that ending the job flushes and closes only the copy.
        const int copy = dup(handle->printer->job_descriptor);
        file = copy >= 0 ? fdopen(copy, "wb") : nullptr;
        if (file == nullptr) {
            SetLastError(OpenError(errno));
            // When fdopen fails, no stream owns the copy and it must be closed here. That comes
            // after errno is read, because close may change it.
            if (copy >= 0) {
                close(copy);
            }
            return 0;
        }
    }
    job->id = g_next_job_id++;
    // The printer's list and the handle share one Job, so what is written through the handle shows
    // in Jobs at once.
    handle->printer->jobs.push_back(job);
    handle->has_job = true;
    // The call count starts again at 0, so failing_call applies to each document separately.
    handle->job = OpenJob{job, 0, false, file};
    return job->id;
}

extern "C" BOOL WINAPI StartPagePrinter(HANDLE h) {
    std::lock_guard<std::mutex> guard(Lock());
    Handle* handle = JobHandle(h);
    if (handle == nullptr) {
        return FALSE;
    }
    handle->job.page_open = true;
    // Pages are counted when they start; EndPagePrinter leaves the count alone.
    ++handle->job.job->pages;
    return TRUE;
}

extern "C" BOOL WINAPI EndPagePrinter(HANDLE h) {
    std::lock_guard<std::mutex> guard(Lock());
    Handle* handle = JobHandle(h);
    if (handle == nullptr) {
        return FALSE;
    }
    handle->job.page_open = false;
    return TRUE;
}

extern "C" BOOL WINAPI WritePrinter(HANDLE h, LPVOID buffer, DWORD size, LPDWORD written) {
    std::lock_guard<std::mutex> guard(Lock());
    Handle* handle = JobHandle(h);
    if (handle == nullptr) {
        return FALSE;
    }
    if (written == nullptr || (buffer == nullptr && size != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *written = 0;
    OpenJob& open = handle->job;
    Job& job = *open.job;
    // Refused writes count too, but calls rejected above for bad arguments do not.
    ++open.calls;
    // Cancelling is lasting: every later write to the same document fails here. Admit may lower
    // size, and all that follows uses the lowered value, so a call can succeed with *written below
    // what was asked and the caller must send the rest.
    if (job.cancelled || !Admit(handle->printer->faults, open, size)) {
        job.cancelled = true;
        SetLastError(ERROR_PRINT_CANCELLED);
        return FALSE;
    }
    const auto* bytes = static_cast<const BYTE*>(buffer);
    if (open.file != nullptr) {
        // A short write cancels the job, and none of this call's bytes are added to job.written.
        if (std::fwrite(bytes, 1, size, open.file) != size) {
            job.cancelled = true;
            SetLastError(ERROR_WRITE_FAULT);
            return FALSE;
        }
    } else {
        job.bytes.insert(job.bytes.end(), bytes, bytes + size);
    }
    job.written += size;
    *written = size;
    return TRUE;
}

extern "C" BOOL WINAPI EndDocPrinter(HANDLE h) {
    std::lock_guard<std::mutex> guard(Lock());
    Handle* handle = JobHandle(h);
    if (handle == nullptr) {
        return FALSE;
    }
    // A cancelled document must be ended here too: cancelling leaves has_job set, and
    // StartDocPrinterW refuses a second document while it is.
    EndJob(*handle);
    return TRUE;
}
