// The loader's record of a module, shared by the module and the resource functions.
#pragma once

#include "resfile.h"

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

namespace tzplatform {

// A module's compiled resources, read from its file's section .tzres when it is loaded.
struct ModuleResources {
    bool present = false;
    std::vector<BYTE> file;
    std::vector<ResourceEntry> entries;
};

// HMODULE is the address of this record.
struct Module {
    void* library;
    std::string path;
    DWORD references;
    ModuleResources resources;
};

// Every loader operation holds this lock, as do the resource functions while they look at a
// module; a module's DllMain runs under it and may call the loader again.
std::unique_lock<std::recursive_mutex> LockLoader();

// The loaded module of a handle, the executable for null; null when the handle is no module.
// The caller holds the loader lock.
Module* FindModule(HMODULE handle);

} // namespace tzplatform
