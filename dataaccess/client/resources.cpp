// The data module's resources: colour table blocks and strings.
#include "tzdataaccess/client.h"

#include "client/state.h"

namespace tzaccess {

// The block lies inside the loaded module: the caller must not free it or use it after Unload. On
// failure the result is null and the size 0.
const void* ColourBlock(UINT id, DWORD* size) {
    ClientLock lock;
    if (size != nullptr) {
        *size = 0;
    }
    HMODULE module = State().data_module;
    if (module == nullptr) {
        return nullptr;
    }
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(kTzColourBlockType));
    if (found == nullptr) {
        return nullptr;
    }
    HGLOBAL loaded = LoadResource(module, found);
    const void* block = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (block != nullptr && size != nullptr) {
        *size = SizeofResource(module, found);
    }
    return block;
}

INT DataString(UINT id, LPWSTR buffer, INT capacity) {
    ClientLock lock;
    HMODULE module = State().data_module;
    // LoadStringW treats a zero capacity as a request to store a pointer in the buffer, so it is
    // refused here.
    if (module == nullptr || buffer == nullptr || capacity <= 0) {
        return 0;
    }
    return LoadStringW(module, id, buffer, capacity);
}

} // namespace tzaccess
