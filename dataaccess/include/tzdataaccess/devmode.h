// Building, comparing and editing the driver DEVMODE (layout: tzdevmode.h).
#pragma once

#include <windows.h>

#include "tzdataaccess/forms.h"
#include "tzdevmode.h"

namespace tzaccess {

// Builds a fully valid driver DEVMODE into `out` (kTzDevmodeSize bytes). Each setting comes
// from `in` when it is valid there, else from the printer's stored DEVMODE (read when
// `use_stored` is set) when it is valid there, else from its default; then the paper is
// chosen from `forms` (rebuilt here) and the drawing resolution set. `in` and `device_name`
// may be null and `in` may be `out`. `info` is the printer's record, whose maximum paper
// length is set by the 16-bit compatible mode. Returns 0 when no paper can be chosen (the
// output is still filled) or `out` or `info` is null.
INT BuildDevmode(DriverDevmode* out, const DEVMODEW* in, HANDLE printer, LPCWSTR device_name,
                 PrinterInfoRec* info, FormsList* forms, BOOL use_stored);

// The same with the stored DEVMODE given: `stored` counts only when it is a driver DEVMODE of
// this layout (dmSize 220, dmDriverExtra 22964); null for none.
INT BuildDevmodeFrom(DriverDevmode* out, const DEVMODEW* in, const DEVMODEW* stored,
                     LPCWSTR device_name, PrinterInfoRec* info, FormsList* forms);

// Sets dmPrintQuality and dmYResolution to the drawing resolution of `devmode` and returns
// it; 0 for a null record.
INT SetDataResolution(DriverDevmode* devmode);

// 1 when the settings that change the job's output are equal in both private parts, else 0.
INT CompareDevmodes(const DriverDevmode* a, const DriverDevmode* b);

// Registered settings (interface module). ApplySetting sets the DEVMODE's fields from the
// record; CaptureSetting fills the record from them (name empty, factory number 0);
// ResetSettings restores the factory lists and selects the first record.
INT ApplySetting(DriverDevmode* devmode, const RegSetting* setting);
INT CaptureSetting(const DriverDevmode* devmode, RegSetting* setting);
INT ResetSettings(DriverDevmode* devmode);

} // namespace tzaccess
