/*
 * Resets allocation failures, the ANSI code page and the registry in one call.
 */
#include <tzplatform/control.h>

extern "C" void TzControlReset(void) {
    TzControlResetAllocationFailures();
    TzControlSetAnsiCodePage(1252);
    TzControlRegistryClear();
}
