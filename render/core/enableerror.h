// The reporter of DrvEnablePDEV's failures: the last text is kept for a debugger and the last
// error code is what GDI sees.
#pragma once

namespace tzrender {

// Formats "RTL!EnaPDEV: <message>\n" into the enable-error text and sets
// ERROR_INVALID_PARAMETER.
void ReportEnableError(const char* message);

// The last text written (empty before the first failure).
const char* EnableErrorText();

// Tests watch the whole sequence of messages through this; null stops watching.
using EnableErrorWatcher = void (*)(const char* message);
void WatchEnableErrors(EnableErrorWatcher watcher);

} // namespace tzrender
