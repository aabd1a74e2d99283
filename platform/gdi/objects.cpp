#include "objects.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace tzgdi {

namespace {

// Drivers may run on several threads for different device contexts.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::unordered_set<const void*>& Registry() {
    static std::unordered_set<const void*> registry;
    return registry;
}

std::unordered_map<const void*, Object*>& Parts() {
    static std::unordered_map<const void*, Object*> parts;
    return parts;
}

Object* FindLocked(const void* handle, Kind kind) {
    if (handle == nullptr || Registry().count(handle) == 0) {
        return nullptr;
    }
    auto* object = static_cast<Object*>(const_cast<void*>(handle));
    return object->kind == kind ? object : nullptr;
}

} // namespace

void* Register(Object* object) {
    std::lock_guard<std::mutex> guard(Lock());
    Registry().insert(object);
    if (object->part != nullptr) {
        Parts()[object->part] = object;
    }
    return object;
}

Object* Find(const void* handle, Kind kind) {
    std::lock_guard<std::mutex> guard(Lock());
    return FindLocked(handle, kind);
}

Object* FindByPart(const void* part, Kind kind) {
    std::lock_guard<std::mutex> guard(Lock());
    const auto found = part != nullptr ? Parts().find(part) : Parts().end();
    return found != Parts().end() && found->second->kind == kind ? found->second : nullptr;
}

bool Delete(const void* handle, Kind kind) {
    Object* object = nullptr;
    {
        std::lock_guard<std::mutex> guard(Lock());
        object = FindLocked(handle, kind);
        if (object == nullptr) {
            return false;
        }
        Registry().erase(handle);
        Parts().erase(object->part);
    }
    delete object;
    return true;
}

ULONG LiveDriverObjects() {
    std::lock_guard<std::mutex> guard(Lock());
    ULONG count = 0;
    for (const void* handle : Registry()) {
        count += static_cast<const Object*>(handle)->kind != Kind::Device ? 1 : 0;
    }
    return count;
}

} // namespace tzgdi
