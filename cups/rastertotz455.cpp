// rastertotz455: the CUPS filter of the plotter. Reads CUPS raster page by page, makes each
// page's DEVMODE from its header through the driver's own builder, and prints the pages
// through the render module, the host rasterising band by band, writing the plotter job to
// standard output. Progress, pages and errors go to standard error as CUPS reads them.
#include "bandpainter.h"
#include "modules.h"
#include "pageoptions.h"
#include "pagerows.h"
#include "plotter.h"
#include "text.h"
#include "tzdataaccess/placement.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace tzcups {
namespace {

constexpr char kUsage[] = "Usage: rastertotz455 job-id user title copies options [file]\n";
constexpr char kDefaultPrinter[] = "TZ-455Pro";
constexpr int kOutput = STDOUT_FILENO;
// Progress is reported in steps of this many percent of a page's bands.
constexpr int kProgressStep = 10;

std::atomic<bool> g_cancelled{false};

void Cancel(int) {
    g_cancelled = true;
}

struct Cancelled {};

// A roll page of one copy, whose bands run down the page's whole width in order, is read as its
// rows arrive; any other (a sheet's bands come from its end, strips, copies repeat the passes)
// goes to a temporary file first.
bool Streams(const DriverDevmode& job, const tzhost::PrinterDc& dc) {
    const bool roll = (job.dm.dmDefaultSource & tzaccess::kSheetMediaBit) == 0;
    const bool oneCopy = job.dm.dmCopies <= 1;
    return roll && oneCopy && dc.Surface()->sizlBitmap.cx >= dc.PageSize().cx;
}

class Filter {
public:
    Filter(const std::string& title, int copies)
        : title_(title), copies_(copies),
          plotter_(FindModules(""),
                   std::getenv("PRINTER") != nullptr ? std::getenv("PRINTER") : kDefaultPrinter,
                   kOutput),
          papers_(StandardPapers()) {}

    // Prints every page of the raster; returns the pages printed.
    int Print(cups_raster_t* raster) {
        cups_page_header2_t header;
        while (!g_cancelled && cupsRasterReadHeader2(raster, &header)) {
            const std::string unreadable = UnreadableRaster(header);
            if (!unreadable.empty()) {
                throw std::runtime_error("page " + std::to_string(pages_ + 1) + ": " + unreadable);
            }
            PrintPage(raster, header);
        }
        if (g_cancelled) {
            throw Cancelled{};
        }
        if (dc_ == nullptr) {
            throw std::runtime_error("the raster holds no page");
        }
        dc_->EndDoc();
        dc_.reset();
        plotter_.Written();
        return pages_;
    }

    // The job is ended as far as it got: the plotter sees a closed job.
    void Abort() {
        if (dc_ != nullptr) {
            dc_->AbortDoc();
            dc_.reset();
        }
    }

private:
    void Open(const DriverDevmode& job) {
        if (dc_ == nullptr) {
            dc_ = std::make_unique<tzhost::PrinterDc>(plotter_.Driver(), plotter_.Printer(),
                                                      &job.dm, plotter_.Name());
            const tzhost::WString title = tz455::Wide(title_.c_str());
            dc_->StartDoc(title.c_str());
        } else if (std::memcmp(&job, job_.get(), sizeof job) != 0) {
            dc_->Reset(&job.dm);
        }
    }

    void PrintPage(cups_raster_t* raster, const cups_page_header2_t& header) {
        std::unique_ptr<DriverDevmode> job = plotter_.Job(PageOptions(header, papers_, copies_));
        Open(*job);
        job_ = std::move(job);
        const int page = ++pages_;
        std::fprintf(stderr, "INFO: page %d\n", page);
        const std::unique_ptr<PageRows> rows =
            Streams(*job_, *dc_) ? StreamedRows(raster, header) : SpooledRows(raster, header);
        BandPainter painter(*rows, header, dc_->GdiInfo(), dc_->PageSize(),
                            dc_->Surface()->sizlBitmap);
        if (!dc_->StartPage()) {
            throw std::runtime_error("the plotter's connection took no more of the job");
        }
        int reported = -kProgressStep;
        dc_->SendPage(
            [&](POINTL origin, tzhost::Scene* scene, std::string* error) {
                if (g_cancelled) {
                    throw Cancelled{};
                }
                return painter.Scene(origin, scene, error);
            },
            [&](int done, int total) {
                const int percent = total > 0 ? done * 100 / total : 100;
                if (percent >= reported + kProgressStep) {
                    reported = percent;
                    std::fprintf(stderr, "INFO: page %d: %d %%\nATTR: job-media-progress=%d\n",
                                 page, percent, percent);
                }
            });
        std::string error;
        if (!rows->Finish(&error)) {
            throw std::runtime_error("page " + std::to_string(page) + ": " + error);
        }
        std::fprintf(stderr, "PAGE: %d %d\n", page, std::max(1, copies_));
    }

    std::string title_;
    int copies_;
    Plotter plotter_;
    std::vector<Paper> papers_;
    std::unique_ptr<tzhost::PrinterDc> dc_;
    std::unique_ptr<DriverDevmode> job_;
    int pages_ = 0;
};

void CatchTerm() {
    struct sigaction action = {};
    action.sa_handler = Cancel;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

int Run(int argc, char** argv) {
    const int input = argc == 7 ? open(argv[6], O_RDONLY) : 0;
    if (input < 0) {
        std::fprintf(stderr, "ERROR: cannot open %s: %s\n", argv[6], std::strerror(errno));
        return 1;
    }
    cups_raster_t* raster = cupsRasterOpen(input, CUPS_RASTER_READ);
    std::unique_ptr<Filter> filter;
    int status = 0;
    try {
        filter = std::make_unique<Filter>(argv[3], std::atoi(argv[4]));
        const int pages = filter->Print(raster);
        std::fprintf(stderr, "INFO: %d page%s printed\n", pages, pages == 1 ? "" : "s");
    } catch (const Cancelled&) {
        filter->Abort();
        std::fputs("INFO: the job was cancelled\n", stderr);
    } catch (const std::exception& e) {
        if (filter != nullptr) {
            filter->Abort();
        }
        // A cancel ends the filters before this one, whose raster then ends early.
        if (g_cancelled) {
            std::fputs("INFO: the job was cancelled\n", stderr);
        } else {
            std::fprintf(stderr, "ERROR: %s\n", e.what());
            status = 1;
        }
    }
    cupsRasterClose(raster);
    if (input != 0) {
        close(input);
    }
    return status;
}

} // namespace
} // namespace tzcups

int main(int argc, char** argv) {
    if (argc < 6 || argc > 7) {
        std::fputs(tzcups::kUsage, stderr);
        return 1;
    }
    tzcups::CatchTerm();
    return tzcups::Run(argc, argv);
}
