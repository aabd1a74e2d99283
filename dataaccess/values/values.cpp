/*
 * Reads and writes printer data values whose names come from string resources. Both directions
 * first load the name by its id from the module kept in the shared state, then call the spooler,
 * and turn the outcome into 1 or 0. The total is one DWORD passed through the same two functions.
 */
#include "tzdataaccess/values.h"

#include <winspool.h>

#include "client/state.h"

namespace tzaccess {
namespace {

// Value names have at most 63 characters.
constexpr int kValueNameCapacity = 64;

bool LoadValueName(UINT name_id, WCHAR (&name)[kValueNameCapacity]) {
    HMODULE module = State().string_module.load(std::memory_order_relaxed);
    // LoadStringW given a null module would search the executable's own strings, hence the test
    // before it.
    return module != nullptr && LoadStringW(module, name_id, name, kValueNameCapacity) > 0;
}

} // namespace

INT GetPrinterValue(HANDLE printer, UINT name_id, LPBYTE buffer, DWORD size) {
    WCHAR name[kValueNameCapacity] = {};
    if (!LoadValueName(name_id, name)) {
        return 0;
    }
    DWORD type = 0;
    DWORD needed = 0;
    // A buffer that is too small gives 0 just as a missing value does.
    return GetPrinterDataW(printer, name, &type, buffer, size, &needed) == ERROR_SUCCESS ? 1 : 0;
}

INT SetPrinterValue(HANDLE printer, UINT name_id, LPBYTE data, DWORD size, DWORD type) {
    WCHAR name[kValueNameCapacity] = {};
    if (!LoadValueName(name_id, name)) {
        return 0;
    }
    return SetPrinterDataW(printer, name, type, data, size) == ERROR_SUCCESS ? 1 : 0;
}

INT TotalBmbValue(HANDLE printer, INT mode, DWORD* value) {
    if (value == nullptr) {
        return 0;
    }
    auto* bytes = reinterpret_cast<LPBYTE>(value);
    switch (mode) {
    case kReadTotalBmb:
        return GetPrinterValue(printer, kValueTotalBmb, bytes, sizeof *value);
    case kWriteTotalBmb:
        return SetPrinterValue(printer, kValueTotalBmb, bytes, sizeof *value, REG_DWORD);
    default:
        return 0;
    }
}

} // namespace tzaccess
