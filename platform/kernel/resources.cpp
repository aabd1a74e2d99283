#include "module.h"

namespace tzplatform {
namespace {

// The entry of a module that a resource handle stands for; null when it is none of them.
const ResourceEntry* EntryOf(HMODULE handle, HRSRC resource) {
    Module* module = FindModule(handle);
    if (module == nullptr || resource == nullptr) {
        return nullptr;
    }
    for (const ResourceEntry& entry : module->resources.entries) {
        if (reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(&entry)) == resource) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace
} // namespace tzplatform

// The first entry of the type and name, whatever its language. A module whose resources are
// missing or damaged has none.
extern "C" HRSRC WINAPI FindResourceW(HMODULE handle, LPCWSTR name, LPCWSTR type) {
    auto guard = tzplatform::LockLoader();
    tzplatform::Module* module = tzplatform::FindModule(handle);
    if (module == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (!module->resources.present) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    bool typeFound = false;
    for (tzplatform::ResourceEntry& entry : module->resources.entries) {
        if (!tzplatform::Matches(entry.type, type)) {
            continue;
        }
        typeFound = true;
        if (tzplatform::Matches(entry.name, name)) {
            return reinterpret_cast<HRSRC>(&entry);
        }
    }
    SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

// The data stays where the module keeps it until the module is unloaded.
extern "C" HGLOBAL WINAPI LoadResource(HMODULE handle, HRSRC resource) {
    auto guard = tzplatform::LockLoader();
    const tzplatform::ResourceEntry* entry = tzplatform::EntryOf(handle, resource);
    if (entry == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return const_cast<BYTE*>(entry->data);
}

extern "C" LPVOID WINAPI LockResource(HGLOBAL data) {
    return data;
}

extern "C" DWORD WINAPI SizeofResource(HMODULE handle, HRSRC resource) {
    auto guard = tzplatform::LockLoader();
    const tzplatform::ResourceEntry* entry = tzplatform::EntryOf(handle, resource);
    if (entry == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return entry->size;
}
