// An enhanced metafile played as GDI plays it into a printer's page: the device context model
// (object table, state stack, map modes and world transform, paths, clipping) turns the
// drawing's records into GDI drawing calls on the page's surface. Nothing of the drawing is
// held: it is played again for every band.
#pragma once

#include "tzhost/gdisurface.h"

#include "tzemf/reader.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tzhost {

// Where the drawing lands: page pixels per 0.01 mm of the drawing's frame on each axis, and
// the page pixel of the frame's top left corner; and the page pixels of the device's style
// unit, in which cosmetic pens are styled.
struct EmfPlacement {
    double scaleX = 1;
    double scaleY = 1;
    double left = 0;
    double top = 0;
    double styleUnit = 1;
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

// Every record of the drawing read, nothing drawn: what a page will play. Throws
// tzemf::EmfError for a damaged file.
EmfReport ReadEmf(std::span<const uint8_t> file, const EmfProgress& progress);

// The drawing played onto the surface at the origin it has. False at the first drawing call
// that failed, with the record and what failed in *error. Throws tzemf::EmfError for a damaged
// file.
bool PlayEmf(std::span<const uint8_t> file, const EmfPlacement& placement, GdiSurface& surface,
             std::string* error);

} // namespace tzhost
