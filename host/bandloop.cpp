// GDI's banding protocol: the driver names each band by its origin on the page, the host draws
// the page into the band bitmap moved by that origin, and the driver converts the band when
// asked for the next one.
#include "tzhost/bandloop.h"

namespace tzhost {
namespace {

constexpr POINTL kPageDone = {-1, -1};
// More bands than any page of the budget can have: a driver that never ends the page.
constexpr int kMaxBands = 1 << 20;

bool Done(const POINTL& p) {
    return p.x == kPageDone.x && p.y == kPageDone.y;
}

// Bands of one pass over the page: the band bitmap runs across the page's whole width (bands
// follow each other down it) or down its whole height.
int BandsPerPass(const SURFOBJ& surface, SIZEL page) {
    const SIZEL band = surface.sizlBitmap;
    if (band.cx <= 0 || band.cy <= 0) {
        return 0;
    }
    return band.cx >= page.cx ? (page.cy + band.cy - 1) / band.cy
                              : (page.cx + band.cx - 1) / band.cx;
}

using DrawBand = std::function<bool(POINTL origin, std::string* error)>;

BandReport PlayBands(SURFOBJ* surface, const BandingEntries& banding, SIZEL pageSize,
                     const BandProgress& progress, const DrawBand& draw) {
    BandReport report;
    const int total = BandsPerPass(*surface, pageSize);
    POINTL band = {};
    if (!banding.startBanding(surface, &band)) {
        report.error = "DrvStartBanding failed";
        return report;
    }
    while (!Done(band)) {
        if (report.bands == kMaxBands) {
            report.error = "the render module does not end the page's bands";
            return report;
        }
        std::string error;
        if (!draw(band, &error)) {
            report.error = "band at (" + std::to_string(band.x) + ", " + std::to_string(band.y) +
                           "): " + error;
            return report;
        }
        const POINTL drawn = band;
        if (!banding.nextBand(surface, &band)) {
            report.error = "DrvNextBand failed on the band at (" + std::to_string(drawn.x) + ", " +
                           std::to_string(drawn.y) + ")";
            return report;
        }
        ++report.bands;
        if (progress) {
            progress(total > 0 ? (report.bands - 1) % total + 1 : report.bands, total);
        }
    }
    report.complete = true;
    return report;
}

bool Banded(const SURFOBJ* surface, const BandingEntries& banding, BandReport* report) {
    if (surface == nullptr || banding.startBanding == nullptr || banding.nextBand == nullptr) {
        report->error = "the surface is not banded";
        return false;
    }
    return true;
}

} // namespace

BandReport PlayBandedPage(SURFOBJ* surface, const Scene& scene, const DrawingEntries& drawing,
                          const BandingEntries& banding, HPALETTE palette, SIZEL pageSize,
                          const BandProgress& progress) {
    BandReport report;
    if (!Banded(surface, banding, &report)) {
        return report;
    }
    ScenePlayer player(surface, scene, drawing, palette);
    return PlayBands(surface, banding, pageSize, progress,
                     [&](POINTL origin, std::string* error) { return player.Draw(origin, error); });
}

BandReport PlayBandedPage(SURFOBJ* surface, const BandScenes& scenes, const DrawingEntries& drawing,
                          const BandingEntries& banding, HPALETTE palette, SIZEL pageSize,
                          const BandProgress& progress) {
    BandReport report;
    if (!Banded(surface, banding, &report)) {
        return report;
    }
    return PlayBands(surface, banding, pageSize, progress, [&](POINTL origin, std::string* error) {
        Scene scene;
        if (!scenes(origin, &scene, error)) {
            return false;
        }
        ScenePlayer player(surface, scene, drawing, palette);
        return player.Draw(origin, error);
    });
}

BandReport PlayBandedPage(SURFOBJ* surface, const PageDrawing& page, const DrawingEntries& drawing,
                          const BandingEntries& banding, HPALETTE palette, SIZEL pageSize,
                          const BandProgress& progress) {
    BandReport report;
    if (!Banded(surface, banding, &report)) {
        return report;
    }
    GdiSurface gdi(surface, drawing, palette);
    if (!gdi.Ready(&report.error)) {
        return report;
    }
    return PlayBands(surface, banding, pageSize, progress, [&](POINTL origin, std::string* error) {
        gdi.SetOrigin(origin);
        return page(gdi, error);
    });
}

} // namespace tzhost
