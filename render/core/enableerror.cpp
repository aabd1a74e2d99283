#include "render/core/enableerror.h"

#include <windows.h>

#include <cstring>

namespace tzrender {

namespace {

constexpr char kPrefix[] = "RTL!EnaPDEV: ";
constexpr size_t kTextSize = 64;

// Shared by every device instance and written without a lock: it is diagnostic only.
char g_text[kTextSize];
EnableErrorWatcher g_watcher;

// Appends as much of `part` as fits before the terminating zero; returns the new length.
size_t Append(size_t length, const char* part) {
    size_t n = std::strlen(part);
    size_t room = kTextSize - 1 - length;
    if (n > room) {
        n = room;
    }
    std::memcpy(g_text + length, part, n);
    return length + n;
}

} // namespace

void ReportEnableError(const char* message) {
    size_t length = Append(0, kPrefix);
    length = Append(length, message);
    length = Append(length, "\n");
    g_text[length] = '\0';
    if (g_watcher != nullptr) {
        g_watcher(message);
    }
    SetLastError(ERROR_INVALID_PARAMETER);
}

const char* EnableErrorText() {
    return g_text;
}

void WatchEnableErrors(EnableErrorWatcher watcher) {
    g_watcher = watcher;
}

} // namespace tzrender
