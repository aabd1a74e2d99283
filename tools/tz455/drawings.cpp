/*
 * Prints enhanced metafiles, one to a page, and can work out the paper for them beforehand.
 * PrintDrawings opens one document and takes the files in turn: Place gets scale and offsets from
 * the drawing's header and the device's GDIINFO, ReadEmf goes through the records, and SendPage
 * calls back into PlayEmf to draw. AutoPaper belongs before all this, since it returns the job
 * options for a device context still to be made. A tzemf::EmfError leaves here as a DrawingError
 * that names the file.
 */
#include "drawings.h"

#include "job_file.h"
#include "tzemf/error.h"
#include "tzhost/emf.h"
#include "tzhost/jobdevmode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace tz455 {
namespace {

constexpr double kFramePerInch = 2540; // 0.01 mm
// Pages of fewer bands print without band progress.
constexpr int kProgressBands = 4;

tzhost::EmfPlacement Place(const tzemf::Header& header, const GDIINFO& gdi,
                           const DrawingOptions& options, const std::string& file) {
    const SIZEL frame = tzhost::EmfFrameSize(header);
    if (frame.cx <= 0 || frame.cy <= 0) {
        throw DrawingError(file + ": the drawing has no size (its frame and bounds are empty)");
    }
    const double pageWidth = gdi.ulHorzRes, pageHeight = gdi.ulVertRes;
    // Device dots per 0.01 mm: at 600 dpi this is 600 / 2540, so a frame 21000 wide (210 mm)
    // covers about 4961 dots.
    double sx = gdi.ulLogPixelsX / kFramePerInch, sy = gdi.ulLogPixelsY / kFramePerInch;
    if (options.fit) {
        // The smaller ratio goes to both axes, which keeps the proportions and lets the tighter
        // side fill the page. It enlarges as well as shrinks, and scalePercent is not looked at.
        const double f = std::min(pageWidth / (frame.cx * sx), pageHeight / (frame.cy * sy));
        sx *= f, sy *= f;
    } else if (options.scalePercent > 0) {
        sx *= options.scalePercent / 100.0, sy *= options.scalePercent / 100.0;
    }
    tzhost::EmfPlacement placement;
    placement.scaleX = sx;
    placement.scaleY = sy;
    // A drawing larger than the page gets negative offsets and sticks out equally on opposite
    // sides.
    placement.left = (pageWidth - frame.cx * sx) / 2;
    placement.top = (pageHeight - frame.cy * sy) / 2;
    // The fallback of 1 keeps a zero xStyleStep out of the division.
    placement.styleUnit = gdi.xStyleStep > 0 ? double(gdi.denStyleStep) / gdi.xStyleStep : 1;
    return placement;
}

void ReportSkipped(const std::string& file, const tzhost::EmfReport& report, bool verbose) {
    uint32_t skipped = 0;
    std::string list;
    for (const tzemf::Skipped& s : report.skipped) {
        // Entries are summed for the short message: counts of 3 and 2 are reported as 5 records.
        skipped += s.count;
        list +=
            (list.empty() ? "" : ", ") + std::to_string(s.count) + " " + tzemf::RecordName(s.type);
    }
    if (skipped == 0) {
        return;
    }
    if (verbose) {
        std::fprintf(stderr, "%s: skipped %s\n", file.c_str(), list.c_str());
    } else {
        std::fprintf(stderr, "%s: %u record%s skipped (--verbose lists them)\n", file.c_str(),
                     skipped, skipped == 1 ? "" : "s");
    }
}

// 0.1 mm per inch: page sizes are chosen in 0.1 mm.
constexpr double kTenthsPerInch = 254;

} // namespace

tzhost::JobOptions AutoPaper(const tzhost::RenderDriver& driver, HANDLE printer,
                             const tzhost::WString& printerName, tzhost::JobOptions options,
                             const std::vector<std::string>& files, const DrawingOptions& drawing) {
    SIZEL largest = {0, 0}; // 0.01 mm
    for (const std::string& name : files) {
        const tzjobview::JobFile file(name);
        try {
            const SIZEL frame = tzhost::EmfFrameSize(tzemf::Reader(file.bytes()).header());
            // Width and height grow separately, so 100 x 300 mm and 200 x 100 mm together ask for
            // 200 x 300 mm.
            largest = {std::max(largest.cx, frame.cx), std::max(largest.cy, frame.cy)};
        } catch (const tzemf::EmfError& error) {
            throw DrawingError(name + ": " + error.what());
        }
    }
    const auto probe = tzhost::BuildJobDevmode(printer, driver.Module(), options);
    const tzhost::PrinterDc dc(driver, printer, &probe->dm, printerName);
    const GDIINFO& gdi = dc.GdiInfo();
    const double scale = drawing.scalePercent > 0 ? drawing.scalePercent / 100.0 : 1.0;
    // One paper side in 0.1 mm, rounded up so that the drawing is not cut short. A frame of 21000
    // at full scale with 200 dots of margins at 600 dpi gives 2100 + 84.67, hence 2185.
    auto side = [&](LONG frame, LONG physical, ULONG printable, ULONG dpi) {
        const double margins = double(physical) - double(printable);
        return static_cast<LONG>(std::ceil(frame * scale / 10 + margins * kTenthsPerInch / dpi));
    };
    const bool across = options.landscape;
    // The name and the code are cleared so that the user size set below is the only paper choice
    // left.
    options.paperName.clear();
    options.paperCode = 0;
    options.userWidth =
        side(across ? largest.cy : largest.cx, gdi.szlPhysSize.cx, gdi.ulHorzRes, gdi.ulLogPixelsX);
    options.userLength =
        side(across ? largest.cx : largest.cy, gdi.szlPhysSize.cy, gdi.ulVertRes, gdi.ulLogPixelsY);
    return options;
}

int PrintDrawings(tzhost::PrinterDc& dc, const WCHAR* documentName,
                  const std::vector<std::string>& files, const DrawingOptions& options) {
    const bool terminal = isatty(STDERR_FILENO) != 0;
    dc.StartDoc(documentName);
    int accepted = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int page = static_cast<int>(i) + 1;
        const tzjobview::JobFile file(files[i]);
        tzhost::EmfPlacement placement;
        tzhost::EmfReport report;
        try {
            const tzemf::Reader header(file.bytes());
            placement = Place(header.header(), dc.GdiInfo(), options, files[i]);
            // The whole file is read before the page starts: a damaged drawing makes no page.
            report = tzhost::ReadEmf(file.bytes(), [&](uint32_t played, uint32_t total) {
                if (terminal) {
                    // The carriage return rewrites a single line, so this counter is kept for
                    // terminals. If more records are played than total says, the second number
                    // follows the first.
                    std::fprintf(stderr, "\rpage %d: %u of %u records", page, played,
                                 std::max(played, total));
                }
            });
            if (terminal) {
                std::fputc('\n', stderr);
            }
        } catch (const tzemf::EmfError& error) {
            if (terminal) {
                std::fputc('\n', stderr);
            }
            throw DrawingError(files[i] + ": " + error.what());
        }
        ReportSkipped(files[i], report, options.verbose);
        // The page is sent whatever StartPage answers; the answer only decides whether it is
        // counted.
        if (dc.StartPage()) {
            ++accepted;
        }
        try {
            dc.SendPage(
                [&](tzhost::GdiSurface& surface, std::string* error) {
                    return tzhost::PlayEmf(file.bytes(), placement, surface, error);
                },
                [&](int done, int total) {
                    if (total >= kProgressBands) {
                        std::fprintf(stderr, "page %d: band %d of %d\n", page, done, total);
                    }
                });
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(files[i] + " (page " + std::to_string(page) +
                                     "): " + error.what());
        }
    }
    dc.EndDoc();
    return accepted;
}

} // namespace tz455
