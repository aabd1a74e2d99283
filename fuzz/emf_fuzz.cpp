// Any bytes as an enhanced metafile, through the reader and the device context model into a
// page's scene: the drawing plays to its end or stops with EmfError.
#include <cstddef>
#include <cstdint>

#include "tzemf/error.h"
#include "tzhost/emf.h"

namespace {

// An A0 page at 720 dpi, the drawing at its real size.
constexpr double kPixelsPerFrame = 720.0 / 2540;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    try {
        tzhost::EmfReport report;
        const tzhost::Scene scene =
            tzhost::EmfScene({data, size}, {kPixelsPerFrame, kPixelsPerFrame, 0, 0}, {}, &report);
    } catch (const tzemf::EmfError&) {
    }
    return 0;
}
