#include "casefold.h"
#include "utf.h"

#include <tzplatform/control.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tzplatform {
namespace {

struct Value {
    DWORD type;
    std::vector<BYTE> data;
};

// A key by its root and its path: names in capitals, joined by "\", "" for the root itself.
using KeyName = std::pair<HKEY, std::u16string>;

struct OpenKey {
    KeyName name;
};

// Keys hold their values by name in capitals ("" is the default value). Open handles are
// OpenKey records; they name a key and see the store as it is when they are used.
struct Store {
    std::mutex lock;
    std::map<KeyName, std::map<std::u16string, Value>> keys;
    std::set<OpenKey*> open;
};

Store& TheStore() {
    static Store* store = new Store;
    return *store;
}

const HKEY kRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};

bool IsRoot(HKEY key) {
    for (HKEY root : kRoots) {
        if (root == key) {
            return true;
        }
    }
    return false;
}

std::u16string Capitals(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& unit : out) {
        unit = UpperCase(unit);
    }
    return out;
}

// A subkey path appended to a key's path, empty components dropped.
std::u16string JoinPath(std::u16string base, std::u16string_view subKey) {
    while (!subKey.empty()) {
        size_t separator = subKey.find(u'\\');
        std::u16string_view part = subKey.substr(0, separator);
        if (!part.empty()) {
            if (!base.empty()) {
                base += u'\\';
            }
            base += Capitals(part);
        }
        subKey = separator == std::u16string_view::npos ? std::u16string_view()
                                                        : subKey.substr(separator + 1);
    }
    return base;
}

// The key a handle names; false when the handle is neither a root nor open.
bool Resolve(Store& store, HKEY key, KeyName& name) {
    if (IsRoot(key)) {
        name = {key, u""};
        return true;
    }
    auto found = store.open.find(reinterpret_cast<OpenKey*>(key));
    if (found == store.open.end()) {
        return false;
    }
    name = (*found)->name;
    return true;
}

bool Exists(const Store& store, const KeyName& name) {
    return name.second.empty() || store.keys.count(name) != 0;
}

} // namespace
} // namespace tzplatform

using tzplatform::KeyName;

// Opens a key below an open key or a root; a null or empty subkey opens the key again.
extern "C" LONG WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    tzplatform::Store& store = tzplatform::TheStore();
    std::lock_guard guard(store.lock);
    KeyName name;
    if (!tzplatform::Resolve(store, key, name)) {
        return ERROR_INVALID_HANDLE;
    }
    name.second = tzplatform::JoinPath(name.second, tzplatform::View(subKey));
    if (!tzplatform::Exists(store, name)) {
        return ERROR_FILE_NOT_FOUND;
    }
    auto open = std::unique_ptr<tzplatform::OpenKey>(new (std::nothrow) tzplatform::OpenKey{name});
    if (open == nullptr) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    store.open.insert(open.get());
    *result = reinterpret_cast<HKEY>(open.release());
    return ERROR_SUCCESS;
}

// Without a data buffer *size receives the value's size. A buffer smaller than the value
// gets nothing: ERROR_MORE_DATA and the size needed in *size.
extern "C" LONG WINAPI RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type,
                                        LPBYTE data, LPDWORD size) {
    tzplatform::Store& store = tzplatform::TheStore();
    std::lock_guard guard(store.lock);
    KeyName keyName;
    if (!tzplatform::Resolve(store, key, keyName)) {
        return ERROR_INVALID_HANDLE;
    }
    if (reserved != nullptr || (data != nullptr && size == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    auto values = store.keys.find(keyName);
    if (values == store.keys.end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    auto value = values->second.find(tzplatform::Capitals(tzplatform::View(name)));
    if (value == values->second.end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    const std::vector<BYTE>& bytes = value->second.data;
    DWORD needed = static_cast<DWORD>(bytes.size());
    if (type != nullptr) {
        *type = value->second.type;
    }
    if (data != nullptr && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data != nullptr && !bytes.empty()) {
        std::memcpy(data, bytes.data(), bytes.size());
    }
    if (size != nullptr) {
        *size = needed;
    }
    return ERROR_SUCCESS;
}

extern "C" LONG WINAPI RegCloseKey(HKEY key) {
    if (tzplatform::IsRoot(key)) {
        return ERROR_SUCCESS;
    }
    tzplatform::Store& store = tzplatform::TheStore();
    std::lock_guard guard(store.lock);
    auto found = store.open.find(reinterpret_cast<tzplatform::OpenKey*>(key));
    if (found == store.open.end()) {
        return ERROR_INVALID_HANDLE;
    }
    delete *found;
    store.open.erase(found);
    return ERROR_SUCCESS;
}

extern "C" BOOL TzControlRegistrySetValue(HKEY root, LPCWSTR key, LPCWSTR name, DWORD type,
                                          LPCVOID data, DWORD size) {
    if (!tzplatform::IsRoot(root) || key == nullptr || (data == nullptr && size != 0)) {
        return FALSE;
    }
    tzplatform::Store& store = tzplatform::TheStore();
    std::lock_guard guard(store.lock);
    std::u16string path = tzplatform::JoinPath(u"", tzplatform::View(key));
    for (size_t separator = path.find(u'\\'); separator != std::u16string::npos;
         separator = path.find(u'\\', separator + 1)) {
        store.keys[{root, path.substr(0, separator)}];
    }
    const BYTE* bytes = static_cast<const BYTE*>(data);
    store.keys[{root, path}][tzplatform::Capitals(tzplatform::View(name))] =
        tzplatform::Value{type, std::vector<BYTE>(bytes, bytes + size)};
    return TRUE;
}

extern "C" BOOL TzControlRegistrySetString(HKEY root, LPCWSTR key, LPCWSTR name, LPCWSTR value) {
    std::u16string_view text = tzplatform::View(value);
    return TzControlRegistrySetValue(root, key, name, REG_SZ, text.data(),
                                     static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

extern "C" BOOL TzControlRegistrySetDword(HKEY root, LPCWSTR key, LPCWSTR name, DWORD value) {
    return TzControlRegistrySetValue(root, key, name, REG_DWORD, &value, sizeof value);
}

extern "C" void TzControlRegistryClear(void) {
    tzplatform::Store& store = tzplatform::TheStore();
    std::lock_guard guard(store.lock);
    store.keys.clear();
}
