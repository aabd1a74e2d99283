/*
 * Keeps what DllMain reports in file-level variables, where the reason's low two bits index the
 * four counts.
 */
#include "probelog.h"

namespace {
DWORD g_counts[4];
HINSTANCE g_lastModule;
int g_attachStringLength;
BOOL g_refuse;
} // namespace

TZ_EXPORT void ProbeLogRecord(DWORD reason, HINSTANCE module, int ownStringLength) {
    ++g_counts[reason & 3];
    g_lastModule = module;
    if (reason == DLL_PROCESS_ATTACH) {
        g_attachStringLength = ownStringLength;
    }
}

TZ_EXPORT DWORD ProbeLogCount(DWORD reason) {
    return g_counts[reason & 3];
}

TZ_EXPORT HINSTANCE ProbeLogLastModule(void) {
    return g_lastModule;
}

TZ_EXPORT int ProbeLogAttachStringLength(void) {
    return g_attachStringLength;
}

TZ_EXPORT void ProbeLogRefuseAttach(BOOL refuse) {
    g_refuse = refuse;
}

TZ_EXPORT BOOL ProbeLogAttachRefused(void) {
    return g_refuse;
}

TZ_EXPORT void ProbeLogReset(void) {
    for (DWORD& count : g_counts) {
        count = 0;
    }
    g_lastModule = nullptr;
    // LoadStringW gives 0 for a missing string, so -1 lets a test tell "no attach since the reset"
    // from "attached, but read nothing".
    g_attachStringLength = -1;
    g_refuse = FALSE;
}
