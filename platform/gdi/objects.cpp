/*
 * Keeps the process-wide record of live objects, found either by handle or by public record. One
 * mutex guards both tables, while each thread also keeps a few recent record lookups that it can
 * use without the mutex. A deletion counter ties the two together: each deletion raises it, which
 * makes every thread drop what it remembers before trusting it again.
 */
#include "objects.h"

#include <array>
#include <atomic>
#include <cstdint>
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

// Counts deletions: what a thread remembers of its lookups holds only while it is unchanged.
std::atomic<uint64_t>& Deletions() {
    static std::atomic<uint64_t> deletions{0};
    return deletions;
}

// The public records a thread looked up last, found again without the lock: a driver asks
// for the same few objects many times within one call.
struct RecentParts {
    struct Entry {
        const void* part = nullptr;
        Object* object = nullptr;
    };
    static constexpr size_t kEntries = 8;
    std::array<Entry, kEntries> entries = {};
    size_t next = 0;
    uint64_t deletions = 0;
};

RecentParts& Recent() {
    thread_local RecentParts recent;
    return recent;
}

// The caller must hold the lock, which is not recursive; Delete uses this instead of Find for that
// reason. Membership is tested before kind is read, since an unregistered address may not point to
// an object at all.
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
    if (part == nullptr) {
        return nullptr;
    }
    RecentParts& recent = Recent();
    // One deletion anywhere invalidates all eight entries, because any of them could be the
    // deleted object.
    if (recent.deletions == Deletions().load(std::memory_order_acquire)) {
        for (const RecentParts::Entry& entry : recent.entries) {
            if (entry.part == part) {
                return entry.object->kind == kind ? entry.object : nullptr;
            }
        }
    }
    std::lock_guard<std::mutex> guard(Lock());
    // Relaxed order is enough here: the counter is raised only under the lock now held.
    const uint64_t deletions = Deletions().load(std::memory_order_relaxed);
    if (recent.deletions != deletions) {
        recent = RecentParts{};
        recent.deletions = deletions;
    }
    const auto found = Parts().find(part);
    // Misses are not remembered, so a record registered later is found at once.
    if (found == Parts().end()) {
        return nullptr;
    }
    recent.entries[recent.next] = {part, found->second};
    // The entries form a ring: the ninth record found replaces the first.
    recent.next = (recent.next + 1) % RecentParts::kEntries;
    return found->second->kind == kind ? found->second : nullptr;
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
        Deletions().fetch_add(1, std::memory_order_release);
    }
    // The object is already out of both tables, and the lock is released, so its destructor does
    // not run under the mutex.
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
