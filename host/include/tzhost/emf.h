// An enhanced metafile played as GDI plays it into a printer's page: the device context model
// (object table, state stack, map modes and world transform, paths, clipping) turns the
// drawing's records into the scene of the page.
#pragma once

#include "tzhost/scene.h"

#include "tzemf/reader.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tzhost {

// Where the drawing lands: page pixels per 0.01 mm of the drawing's frame on each axis, and
// the page pixel of the frame's top left corner.
struct EmfPlacement {
    double scaleX = 1;
    double scaleY = 1;
    double left = 0;
    double top = 0;
};

// The drawing's size in 0.01 mm: its frame, or its bounds on the reference device when the
// frame is empty.
SIZEL EmfFrameSize(const tzemf::Header& header);

// Hears records played so far of the records the header promises.
using EmfProgress = std::function<void(uint32_t played, uint32_t total)>;

struct EmfReport {
    uint32_t records = 0;
    std::vector<tzemf::Skipped> skipped;
};

// The page's scene from the drawing's bytes. Throws tzemf::EmfError for a damaged file.
Scene EmfScene(std::span<const uint8_t> file, const EmfPlacement& placement,
               const EmfProgress& progress, EmfReport* report);

} // namespace tzhost
