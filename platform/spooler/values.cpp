// Printer data values: named DWORD, string and binary values kept with the printer.
#include "store.h"

#include <cstring>

using namespace tzspool;

namespace {

// The pointer goes into printer.values, so it holds only until that vector next changes size.
Value* FindValue(Printer& printer, const WCHAR* name) {
    for (Value& value : printer.values) {
        if (SameName(value.name, name)) {
            return &value;
        }
    }
    return nullptr;
}

} // namespace

namespace tzspool {

void StoreValue(Printer& printer, const WCHAR* name, DWORD type, const BYTE* data, DWORD size) {
    Value* value = FindValue(printer, name);
    if (value == nullptr) {
        printer.values.push_back(Value{Text(name), type, {}});
        value = &printer.values.back();
    }
    value->type = type;
    // Null data with size 0 is an empty range and leaves the value present but empty.
    value->data.assign(data, data + size);
}

} // namespace tzspool

// The type and the needed size are filled in before the buffer is checked. A caller can therefore
// ask with size 0, get ERROR_MORE_DATA and the byte count, and call again with enough room.
extern "C" DWORD WINAPI GetPrinterDataW(HANDLE h, LPWSTR name, LPDWORD type, LPBYTE data,
                                        DWORD size, LPDWORD needed) {
    std::lock_guard<std::mutex> guard(Lock());
    Handle* handle = FindHandle(h);
    if (handle == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (name == nullptr || needed == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    const Value* value = FindValue(*handle->printer, name);
    if (value == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (type != nullptr) {
        *type = value->type;
    }
    *needed = static_cast<DWORD>(value->data.size());
    // No partial copy: a 6-byte value read with size 4 leaves data untouched and needed at 6.
    if (size < value->data.size()) {
        return ERROR_MORE_DATA;
    }
    // An empty value succeeds even with a null buffer.
    if (!value->data.empty()) {
        if (data == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        std::memcpy(data, value->data.data(), value->data.size());
    }
    return ERROR_SUCCESS;
}

extern "C" DWORD WINAPI SetPrinterDataW(HANDLE h, LPWSTR name, DWORD type, LPBYTE data,
                                        DWORD size) {
    std::lock_guard<std::mutex> guard(Lock());
    Handle* handle = FindHandle(h);
    if (handle == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (name == nullptr || (data == nullptr && size != 0)) {
        return ERROR_INVALID_PARAMETER;
    }
    // Tested after the handle and the arguments, so a bad call reports its own error even on a
    // printer that refuses data.
    if (handle->printer->refuse_set_data) {
        return ERROR_ACCESS_DENIED;
    }
    StoreValue(*handle->printer, name, type, data, size);
    return ERROR_SUCCESS;
}
