#include "module.h"

#include "casefold.h"
#include "elfsection.h"
#include "utf.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>

namespace tzplatform {
namespace {

using DllEntry = BOOL (*)(HINSTANCE, DWORD, LPVOID);

constexpr char kResourceSection[] = ".tzres";
constexpr char kEntryName[] = "DllMain";
// What a module name without extension means natively.
constexpr char16_t kLibraryExtension[] = u".so";

// Modules loaded through LoadLibraryW, and the executable once asked for.
struct Loader {
    std::recursive_mutex lock;
    std::vector<std::unique_ptr<Module>> modules;
    std::unique_ptr<Module> executable;
};

// Never destroyed: modules may still call the loader while the process exits.
Loader& TheLoader() {
    static Loader* loader = new Loader;
    return *loader;
}

HMODULE HandleOf(Module* module) {
    return reinterpret_cast<HMODULE>(module);
}

link_map* LinkMapOf(void* library) {
    link_map* map = nullptr;
    return dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

// The module's file as an absolute path.
std::string FilePathOf(void* library) {
    link_map* map = LinkMapOf(library);
    std::string path = map != nullptr && map->l_name != nullptr ? map->l_name : "";
    if (!path.empty() && path[0] != '/') {
        char directory[PATH_MAX];
        if (getcwd(directory, sizeof directory) != nullptr) {
            path = std::string(directory) + "/" + path;
        }
    }
    return path;
}

std::string ExecutablePath() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length <= 0 ? std::string() : std::string(path, static_cast<size_t>(length));
}

void ReadResources(Module& module) {
    FileSource file(module.path.c_str());
    std::optional<std::vector<BYTE>> section = ReadElfSection(file, kResourceSection);
    if (!section) {
        return;
    }
    module.resources.file = std::move(*section);
    module.resources.present = ParseResFile(module.resources.file, module.resources.entries);
}

Module* FindByLibrary(Loader& loader, void* library) {
    for (const std::unique_ptr<Module>& module : loader.modules) {
        if (module->library == library) {
            return module.get();
        }
    }
    return nullptr;
}

Module* Executable(Loader& loader) {
    if (loader.executable == nullptr) {
        loader.executable.reset(new (std::nothrow)
                                    Module{dlopen(nullptr, RTLD_NOW), ExecutablePath(), 1, {}});
        if (loader.executable != nullptr) {
            ReadResources(*loader.executable);
        }
    }
    return loader.executable.get();
}

DllEntry EntryOf(const Module& module) {
    return reinterpret_cast<DllEntry>(dlsym(module.library, kEntryName));
}

void Unload(Loader& loader, Module* module) {
    void* library = module->library;
    std::erase_if(loader.modules,
                  [module](const std::unique_ptr<Module>& m) { return m.get() == module; });
    dlclose(library);
}

std::u16string_view BaseName(std::u16string_view path) {
    size_t slash = path.find_last_of(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

bool IsBareName(std::u16string_view name) {
    return name.find(u'/') == std::u16string_view::npos;
}

// A bare name without extension gets the library extension; a trailing dot means none.
std::u16string BareFileName(std::u16string_view name) {
    std::u16string file(name);
    if (!file.empty() && file.back() == u'.') {
        file.pop_back();
    } else if (file.find(u'.') == std::u16string::npos) {
        file += kLibraryExtension;
    }
    return file;
}

// A name with a directory is compared as a path; a bare one with the file name, without
// regard to case.
bool NameMatches(const Module& module, std::u16string_view name) {
    std::u16string path = Utf16FromUtf8(module.path);
    if (!IsBareName(name)) {
        return path == name;
    }
    return CompareNoCase(BaseName(path), BareFileName(name)) == 0;
}

bool IsRegularFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string CurrentDirectory() {
    char directory[PATH_MAX];
    return getcwd(directory, sizeof directory) != nullptr ? directory : "";
}

// The file a module name leads to: a path as it is; a bare name in the executable's folder,
// then in the current folder, never through the system's library path. Empty when there is
// none.
std::string ModuleFile(std::u16string_view name) {
    if (!IsBareName(name)) {
        return Utf8FromUtf16(name);
    }
    const std::string file = Utf8FromUtf16(BareFileName(name));
    const std::string executable = ExecutablePath();
    const std::string folders[] = {executable.substr(0, executable.find_last_of('/') + 1),
                                   CurrentDirectory() + "/"};
    for (const std::string& folder : folders) {
        if (IsRegularFile(folder + file)) {
            return folder + file;
        }
    }
    return {};
}

// A module already loaded under a bare name is found by its file name.
Module* LoadedByBareName(Loader& loader, std::u16string_view name) {
    if (!IsBareName(name)) {
        return nullptr;
    }
    for (const std::unique_ptr<Module>& module : loader.modules) {
        if (NameMatches(*module, name)) {
            return module.get();
        }
    }
    return nullptr;
}

// ERROR_SUCCESS when the file can be mapped whole.
DWORD CheckModuleFile(const std::string& file) {
    if (file.empty() || !IsRegularFile(file)) {
        return ERROR_MOD_NOT_FOUND;
    }
    return IsWholeElfLibrary(FileSource(file.c_str())) ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
}

// The symbol, when it is defined by this module itself rather than by one it depends on.
void* OwnSymbol(const Module& module, const char* name) {
    void* symbol = dlsym(module.library, name);
    Dl_info info;
    link_map* owner = nullptr;
    if (symbol == nullptr ||
        dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0) {
        return nullptr;
    }
    return owner == LinkMapOf(module.library) ? symbol : nullptr;
}

} // namespace

std::unique_lock<std::recursive_mutex> LockLoader() {
    return std::unique_lock<std::recursive_mutex>(TheLoader().lock);
}

Module* FindModule(HMODULE handle) {
    Loader& loader = TheLoader();
    if (handle == nullptr) {
        return Executable(loader);
    }
    if (loader.executable != nullptr && HandleOf(loader.executable.get()) == handle) {
        return loader.executable.get();
    }
    for (const std::unique_ptr<Module>& module : loader.modules) {
        if (HandleOf(module.get()) == handle) {
            return module.get();
        }
    }
    return nullptr;
}

} // namespace tzplatform

using tzplatform::Module;

// Loading a module again counts a reference; the first load checks that its file is whole, reads
// its resources and lets its DllMain see the process attach. A DllMain that refuses it sees the
// detach and the load fails.
extern "C" HMODULE WINAPI LoadLibraryW(LPCWSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::u16string_view name = tzplatform::View(path);
    tzplatform::Loader& loader = tzplatform::TheLoader();
    auto guard = tzplatform::LockLoader();
    if (Module* loaded = tzplatform::LoadedByBareName(loader, name)) {
        ++loaded->references;
        return tzplatform::HandleOf(loaded);
    }
    const std::string file = tzplatform::ModuleFile(name);
    if (const DWORD error = tzplatform::CheckModuleFile(file); error != ERROR_SUCCESS) {
        SetLastError(error);
        return nullptr;
    }
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND); // one of the libraries it needs is missing
        return nullptr;
    }
    if (Module* loaded = tzplatform::FindByLibrary(loader, library)) {
        dlclose(library);
        ++loaded->references;
        return tzplatform::HandleOf(loaded);
    }
    auto record = std::unique_ptr<Module>(
        new (std::nothrow) Module{library, tzplatform::FilePathOf(library), 1, {}});
    if (record == nullptr) {
        dlclose(library);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Module* module = record.get();
    tzplatform::ReadResources(*module);
    loader.modules.push_back(std::move(record));
    HMODULE handle = tzplatform::HandleOf(module);
    tzplatform::DllEntry entry = tzplatform::EntryOf(*module);
    if (entry != nullptr && !entry(handle, DLL_PROCESS_ATTACH, nullptr)) {
        entry(handle, DLL_PROCESS_DETACH, nullptr);
        tzplatform::Unload(loader, module);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return handle;
}

extern "C" HMODULE WINAPI LoadLibraryA(LPCSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    std::u16string wide(static_cast<size_t>(length), u'\0');
    if (length == 0 || MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), length) != length) {
        return nullptr;
    }
    return LoadLibraryW(wide.c_str());
}

// The last reference lets DllMain see the detach, then unloads the module. The executable
// stays.
extern "C" BOOL WINAPI FreeLibrary(HMODULE handle) {
    tzplatform::Loader& loader = tzplatform::TheLoader();
    auto guard = tzplatform::LockLoader();
    Module* module = handle == nullptr ? nullptr : tzplatform::FindModule(handle);
    if (module == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    if (module == loader.executable.get() || --module->references != 0) {
        return TRUE;
    }
    if (tzplatform::DllEntry entry = tzplatform::EntryOf(*module)) {
        entry(handle, DLL_PROCESS_DETACH, nullptr);
    }
    tzplatform::Unload(loader, module);
    return TRUE;
}

// By name only: modules have no ordinals natively.
extern "C" FARPROC WINAPI GetProcAddress(HMODULE handle, LPCSTR name) {
    auto guard = tzplatform::LockLoader();
    Module* module = handle == nullptr ? nullptr : tzplatform::FindModule(handle);
    if (module == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* symbol = IS_INTRESOURCE(name) ? nullptr : tzplatform::OwnSymbol(*module, name);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

// Null names the executable. Takes no reference.
extern "C" HMODULE WINAPI GetModuleHandleW(LPCWSTR name) {
    tzplatform::Loader& loader = tzplatform::TheLoader();
    auto guard = tzplatform::LockLoader();
    Module* executable = tzplatform::Executable(loader);
    if (name == nullptr) {
        return tzplatform::HandleOf(executable);
    }
    std::u16string_view wanted = tzplatform::View(name);
    for (const std::unique_ptr<Module>& module : loader.modules) {
        if (tzplatform::NameMatches(*module, wanted)) {
            return tzplatform::HandleOf(module.get());
        }
    }
    if (executable != nullptr && tzplatform::NameMatches(*executable, wanted)) {
        return tzplatform::HandleOf(executable);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

// The path's length without terminator; when it does not fit, the path cut to capacity - 1
// units and terminated, the capacity, and ERROR_INSUFFICIENT_BUFFER.
extern "C" DWORD WINAPI GetModuleFileNameW(HMODULE handle, LPWSTR path, DWORD capacity) {
    auto guard = tzplatform::LockLoader();
    Module* module = tzplatform::FindModule(handle);
    if (module == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (capacity > 0 && path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string wide = tzplatform::Utf16FromUtf8(module->path);
    if (wide.size() < capacity) {
        std::copy(wide.begin(), wide.end(), path);
        path[wide.size()] = 0;
        return static_cast<DWORD>(wide.size());
    }
    if (capacity > 0) {
        std::copy_n(wide.begin(), capacity - 1, path);
        path[capacity - 1] = 0;
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return capacity;
}

// There are no thread notifications natively; the call only checks its handle.
extern "C" BOOL WINAPI DisableThreadLibraryCalls(HMODULE handle) {
    auto guard = tzplatform::LockLoader();
    if (handle == nullptr || tzplatform::FindModule(handle) == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}
