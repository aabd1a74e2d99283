/*
 * Owns a zero-filled driver DEVMODE and its forms list, and hands both to the data access builder.
 * devmode() dereferences the allocation, so call it only after Build has succeeded.
 */
#include "core/built.h"

#include "tzdataaccess/devmode.h"

namespace tzui {

BuiltDevmode::BuiltDevmode()
    : devmode_(static_cast<DriverDevmode*>(GlobalAlloc(GPTR, sizeof(DriverDevmode)))) {}

BuiltDevmode::~BuiltDevmode() {
    tzaccess::FreeForms(&forms_);
    if (devmode_ != nullptr) {
        GlobalFree(devmode_);
    }
}

BOOL BuiltDevmode::Build(const DEVMODEW* input, HANDLE printer, LPCWSTR device_name,
                         PrinterInfoRec& info, BOOL use_stored) {
    // A failed allocation in the constructor surfaces here as FALSE.
    return devmode_ != nullptr && tzaccess::BuildDevmode(devmode_, input, printer, device_name,
                                                         &info, &forms_, use_stored);
}

} // namespace tzui
