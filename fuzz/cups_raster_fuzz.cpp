// Any bytes as the CUPS raster the filter reads: the first page's header checked, then its rows
// drawn into bands of a small page, read as they arrive or spooled first (by the input's last
// byte); the page ends with its bands painted or a message, never a fault. libcups takes a row
// buffer of the header's claimed width before anything sees the header, so inputs whose first
// header claims rows wider than the filter takes are left out.
#include "bandpainter.h"
#include "pagerows.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

constexpr size_t kSyncBytes = 4;
constexpr size_t kBytesPerLineAt = kSyncBytes + 392;                      // in cups_page_header2_t
constexpr uint32_t kNativeSyncs[] = {0x52615374, 0x52615332, 0x52615333}; // "RaSt", "RaS2", "RaS3"
constexpr SIZEL kPage = {64, 48};
constexpr SIZEL kRollBand = {64, 16};
constexpr SIZEL kSheetBand = {16, 48};

void Paint(tzcups::PageRows& rows, const cups_page_header2_t& header, bool roll) {
    GDIINFO gdi = {};
    gdi.ulLogPixelsX = gdi.ulLogPixelsY = 72;
    gdi.ptlPhysOffset = {3, 5};
    const SIZEL band = roll ? kRollBand : kSheetBand;
    tzcups::BandPainter painter(rows, header, gdi, kPage, band);
    std::string error;
    for (LONG i = 0; i < 3; ++i) {
        tzhost::Scene scene;
        const POINTL origin = roll ? POINTL{0, i * band.cy} : POINTL{(3 - i) * band.cx, 0};
        if (!painter.Scene(origin, &scene, &error)) {
            return;
        }
    }
    rows.Finish(&error);
}

// The first header's row width as libcups reads it: in the stream's byte order.
uint32_t ClaimedRowBytes(const uint8_t* data, std::size_t size) {
    if (size < kBytesPerLineAt + 4) {
        return 0;
    }
    uint32_t sync = 0;
    uint32_t bytes = 0;
    std::memcpy(&sync, data, 4);
    std::memcpy(&bytes, data + kBytesPerLineAt, 4);
    const bool native =
        std::find(std::begin(kNativeSyncs), std::end(kNativeSyncs), sync) != std::end(kNativeSyncs);
    return native ? bytes : __builtin_bswap32(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (ClaimedRowBytes(data, size) > tzcups::kLargestRow) {
        return 0;
    }
    const int fd = memfd_create("raster", 0);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size) || lseek(fd, 0, SEEK_SET)) {
        close(fd);
        return 0;
    }
    cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
    cups_page_header2_t header;
    if (cupsRasterReadHeader2(raster, &header) && tzcups::UnreadableRaster(header).empty()) {
        const bool roll = size > 0 && (data[size - 1] & 1) == 0;
        try {
            const auto rows =
                roll ? tzcups::StreamedRows(raster, header) : tzcups::SpooledRows(raster, header);
            Paint(*rows, header, roll);
        } catch (const std::runtime_error&) {
        }
    }
    cupsRasterClose(raster);
    close(fd);
    return 0;
}
