/*
 * Keeps the process-wide printer list and the set of live handles in function-local statics, built
 * on first use. A handle is a heap record whose address is the HANDLE: NewHandle registers it,
 * FindHandle accepts only registered addresses, and DeleteHandle ends its job before freeing it.
 * None of these functions takes the lock, so callers hold Lock() around them.
 */
#include "store.h"

#include <algorithm>
#include <unordered_set>

namespace tzspool {
namespace {

std::unordered_set<Handle*>& Handles() {
    static std::unordered_set<Handle*> handles;
    return handles;
}

WCHAR Folded(WCHAR c) {
    return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c - u'A' + u'a') : c;
}

} // namespace

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

bool SameName(const Text& a, const WCHAR* b) {
    if (b == nullptr) {
        return false;
    }
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == 0 || Folded(a[i]) != Folded(b[i])) {
            return false;
        }
    }
    // Both texts must end together: "ab" against "abc" leaves the loop with b[2] = 'c' and does
    // not match.
    return b[i] == 0;
}

std::vector<std::shared_ptr<Printer>>& Printers() {
    static std::vector<std::shared_ptr<Printer>> printers;
    return printers;
}

std::shared_ptr<Printer> FindPrinter(const WCHAR* name) {
    for (const auto& printer : Printers()) {
        if (SameName(printer->name, name)) {
            return printer;
        }
    }
    return nullptr;
}

Handle* FindHandle(HANDLE h) {
    auto* handle = static_cast<Handle*>(h);
    // The set is searched by address, so an unregistered h is turned down without being
    // dereferenced.
    if (h == nullptr || Handles().count(handle) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return handle;
}

HANDLE NewHandle(std::shared_ptr<Printer> printer) {
    auto* handle = new Handle{std::move(printer), false, {}};
    Handles().insert(handle);
    return handle;
}

void DeleteHandle(Handle* handle) {
    EndJob(*handle);
    Handles().erase(handle);
    delete handle;
}

void EndJob(Handle& handle) {
    if (!handle.has_job) {
        return;
    }
    // Closing flushes what stdio still buffers, so a write can fail as late as here; the job then
    // counts as cancelled as well as ended.
    if (handle.job.file != nullptr && std::fclose(handle.job.file) != 0) {
        handle.job.job->cancelled = true;
    }
    handle.job.job->ended = true;
    handle.has_job = false;
    handle.job = {};
}

} // namespace tzspool
