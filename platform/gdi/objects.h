// The engine's objects behind its handles. A handle is the object's address, accepted only
// while the object is registered, so stale or foreign handles are refused, never followed.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <vector>

namespace tzgdi {

enum class Kind { Palette, Surface, Device, Path, Clip, Brush, Xlate, String, Transform, Font };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    // The public record that callers hold instead of a handle (a PATHOBJ, a CLIPOBJ, ...), or
    // null when they hold the handle.
    const void* part = nullptr;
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
    // Style units a cosmetic line advances per pixel along x and y: step / den (GDIINFO's).
    LONG xStyleStep = 1;
    LONG yStyleStep = 1;
    LONG denStyleStep = 1;
    // The driver's brush realisation, called when it asks for a brush's realisation.
    BOOL(APIENTRY* realizeBrush)
    (BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) = nullptr;
};

// Takes ownership; returns the handle.
void* Register(Object* object);

// The registered object of that kind behind the handle, or null.
Object* Find(const void* handle, Kind kind);

template <typename T>
T* FindAs(const void* handle, Kind kind) {
    return static_cast<T*>(Find(handle, kind));
}

// The registered object of that kind whose public record is `part`, or null.
Object* FindByPart(const void* part, Kind kind);

template <typename T>
T* FindPartAs(const void* part, Kind kind) {
    return static_cast<T*>(FindByPart(part, kind));
}

// Unregisters and deletes; false when the handle is not an object of that kind.
bool Delete(const void* handle, Kind kind);

// Registered objects other than device contexts: what drivers and hosts still hold.
ULONG LiveDriverObjects();

} // namespace tzgdi
