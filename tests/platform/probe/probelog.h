// What the probe module's DllMain saw, kept in a library of its own so that it outlives the
// probe; and whether the probe refuses the next process attach.
#pragma once

#include <windows.h>

#include "tzexport.h"

TZ_EXPORT void ProbeLogRecord(DWORD reason, HINSTANCE module, int ownStringLength);
TZ_EXPORT DWORD ProbeLogCount(DWORD reason);
TZ_EXPORT HINSTANCE ProbeLogLastModule(void);
// Length of the probe's string 16 as DllMain read it at the last attach.
TZ_EXPORT int ProbeLogAttachStringLength(void);
TZ_EXPORT void ProbeLogRefuseAttach(BOOL refuse);
TZ_EXPORT BOOL ProbeLogAttachRefused(void);
TZ_EXPORT void ProbeLogReset(void);
