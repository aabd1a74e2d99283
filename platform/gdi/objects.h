// The engine's objects behind its handles. A handle is the object's address, accepted only
// while the object is registered, so stale or foreign handles are refused, never followed.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <vector>

namespace tzgdi {

enum class Kind { Palette, Surface, Device };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
};

struct Palette : Object {
    Palette() : Object(Kind::Palette) {}
    ULONG mode = 0;
    std::vector<ULONG> colours;
};

struct Surface : Object {
    Surface() : Object(Kind::Surface) {}
    SURFOBJ so = {};
    FLONG hooks = 0;
};

struct Device : Object {
    Device() : Object(Kind::Device) {}
    DHPDEV instance = nullptr;
    bool aborted = false;
};

// Takes ownership; returns the handle.
void* Register(Object* object);

// The registered object of that kind behind the handle, or null.
Object* Find(const void* handle, Kind kind);

template <typename T>
T* FindAs(const void* handle, Kind kind) {
    return static_cast<T*>(Find(handle, kind));
}

// Unregisters and deletes; false when the handle is not an object of that kind.
bool Delete(const void* handle, Kind kind);

// Registered palettes and surfaces.
ULONG LiveDriverObjects();

} // namespace tzgdi
