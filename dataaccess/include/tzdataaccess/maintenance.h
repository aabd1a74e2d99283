// The maintenance commands the Utility page sends straight to the plotter, each as a print
// job of its own: a printer-management sentence of 20 bytes, BEL first, no terminating zero.
#pragma once

#include <windows.h>

#include "tzwide.h"

#include <cstddef>

namespace tzaccess {

constexpr size_t kMaintenanceSize = 20;

struct MaintenanceCommand {
    const char* name;  // on the tool's command line
    int button;        // the Utility page's control
    LPCWSTR document;  // the spool job's document name
    const char* bytes; // kMaintenanceSize of them
};

constexpr MaintenanceCommand kMaintenanceCommands[] = {
    {"head-cleaning", 7000, TZW("Head Cleaning"), "\aKesto_PM;*HU0;*FF1;"},
    {"nozzle-check", 7002, TZW("Nozzle Check"), "\aKesto_PM;*DG5;*FF1;"},
    {"settings-plot", 7004, TZW("Plotter Settings"), "\aKesto_PM;*DG2;*FF1;"},
    {"palette-plot", 7006, TZW("Color Palette"), "\aKesto_PM;*DG0;*FF1;"},
};

constexpr bool EachIs20Bytes() {
    for (const MaintenanceCommand& command : kMaintenanceCommands) {
        size_t size = 0;
        while (command.bytes[size] != '\0') {
            ++size;
        }
        if (size != kMaintenanceSize) {
            return false;
        }
    }
    return true;
}
static_assert(EachIs20Bytes());

} // namespace tzaccess
