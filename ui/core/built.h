// A driver DEVMODE built for one query, with the forms list the build made; both are freed
// with it.
#pragma once

#include <windows.h>

#include "tz455dat.h"
#include "tzdataaccess/forms.h"
#include "tzdevmode.h"

namespace tzui {

class BuiltDevmode {
public:
    BuiltDevmode();
    ~BuiltDevmode();
    BuiltDevmode(const BuiltDevmode&) = delete;
    BuiltDevmode& operator=(const BuiltDevmode&) = delete;

    // Builds from `input` (may be null), over the printer's stored DEVMODE when `use_stored`
    // is set; FALSE when memory runs out or no paper can be chosen.
    BOOL Build(const DEVMODEW* input, HANDLE printer, LPCWSTR device_name, PrinterInfoRec& info,
               BOOL use_stored);

    const DriverDevmode& devmode() const { return *devmode_; }
    const tzaccess::FormsList& forms() const { return forms_; }

private:
    DriverDevmode* devmode_;
    tzaccess::FormsList forms_{};
};

} // namespace tzui
