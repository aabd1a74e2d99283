// GDI's side of drawing a page: the scene replayed through the driver's hooked drawing calls
// (or the engine's renderers for calls the surface does not hook) and, on a banded surface,
// the banding protocol that replays it into every band.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "tzhost/gdisurface.h"
#include "tzhost/scene.h"

#include <functional>
#include <string>

namespace tzhost {

struct BandingEntries {
    BOOL(APIENTRY* startBanding)(SURFOBJ*, POINTL*) = nullptr;
    BOOL(APIENTRY* nextBand)(SURFOBJ*, POINTL*) = nullptr;
};

// Plays a scene onto one surface: the page's drawing objects (images as engine bitmaps, the
// colour translation into the surface's palette) made once, then drawn with the surface's top
// left corner at any page position.
class ScenePlayer {
public:
    ScenePlayer(SURFOBJ* surface, const Scene& scene, const DrawingEntries& entries,
                HPALETTE palette);
    ~ScenePlayer();
    ScenePlayer(const ScenePlayer&) = delete;
    ScenePlayer& operator=(const ScenePlayer&) = delete;

    // Every item drawn with page pixel `origin` at the surface's top left corner; false at the
    // first call that failed, with what failed in *error.
    bool Draw(POINTL origin, std::string* error);

private:
    struct State;
    bool DrawItem(const scene::Item& item, State& state, std::string* error);
    bool Image(size_t image, std::string* error) const;

    const Scene& scene_;
    GdiSurface gdi_;
    std::vector<HSURF> images_;
};

// Hears bands done of the bands one pass over the page takes.
using BandProgress = std::function<void(int done, int total)>;

struct BandReport {
    int bands = 0;         // bands drawn and handed back
    bool complete = false; // the driver ended the page with (-1, -1)
    std::string error;     // what failed otherwise
};

// GDI's banding protocol for one page of `pageSize` pixels: DrvStartBanding, then for every
// band the scene drawn at the band's origin and DrvNextBand, until the driver answers
// (-1, -1). Copies of the page repeat the passes.
BandReport PlayBandedPage(SURFOBJ* surface, const Scene& scene, const DrawingEntries& drawing,
                          const BandingEntries& banding, HPALETTE palette, SIZEL pageSize,
                          const BandProgress& progress);

// The scene of the band at `origin` (the band bitmap's size on the page): for pages whose
// drawing comes band by band, such as an image read as its rows arrive. False, with what
// failed in *error, ends the page.
using BandScenes = std::function<bool(POINTL origin, Scene* scene, std::string* error)>;

// The banding protocol with each band's own scene.
BandReport PlayBandedPage(SURFOBJ* surface, const BandScenes& scenes, const DrawingEntries& drawing,
                          const BandingEntries& banding, HPALETTE palette, SIZEL pageSize,
                          const BandProgress& progress);

// A page's drawing made straight in GDI calls on the surface, at the origin it has: for a
// drawing played again into every band instead of held. False, with what failed in *error,
// ends the page.
using PageDrawing = std::function<bool(GdiSurface& surface, std::string* error)>;

// The banding protocol with the drawing made in every band.
BandReport PlayBandedPage(SURFOBJ* surface, const PageDrawing& page, const DrawingEntries& drawing,
                          const BandingEntries& banding, HPALETTE palette, SIZEL pageSize,
                          const BandProgress& progress);

} // namespace tzhost
