// Any bytes as the PNG file of tz455 print --raster: the image is read, or refused with a
// message, or found too large for memory; never read outside what the decoder gives.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

#include "pngimage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const int file = memfd_create("png", MFD_CLOEXEC);
    if (file < 0) {
        return 0;
    }
    if (write(file, data, size) == static_cast<ssize_t>(size)) {
        try {
            const tzhost::Image image = tz455::ReadPng("/proc/self/fd/" + std::to_string(file));
            volatile uint8_t last = image.rgb.empty() ? 0 : image.rgb.back();
            (void)last;
        } catch (const std::runtime_error&) {
        } catch (const std::bad_alloc&) {
        }
    }
    close(file);
    return 0;
}
