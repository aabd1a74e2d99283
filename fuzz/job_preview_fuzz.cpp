// Any bytes as a plotter job drawn by the preview, on a small picture: the page is drawn or
// refused with an error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "preview.h"

namespace {

constexpr double kDpi = 20;
constexpr std::size_t kMaxPixels = 1 << 18;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    tzjobview::PreviewOptions options;
    options.dpi = kDpi;
    options.maxPixels = kMaxPixels;
    try {
        tzjobview::RenderPage({data, size}, options);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
