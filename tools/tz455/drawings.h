// tz455 print DRAWING.emf ...: each drawing (an enhanced metafile) on a page of its own, at its
// real size centred on the printable area, or scaled.
#pragma once

#include "tzhost/host.h"
#include "tzhost/jobdevmode.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tz455 {

struct DrawingOptions {
    bool fit = false;       // scaled to fit the printable area
    int scalePercent = 0;   // 0: real size (or fitted)
    bool verbose = false;   // list the records skipped
    bool paperAuto = false; // the smallest page that holds the largest drawing
};

// A drawing that cannot be printed: "DRAWING.emf: record 812 (EXTTEXTOUTW) at offset ...".
struct DrawingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The job's choices with the paper made the smallest page that holds the largest of the
// drawings at their scale, with the printer's margins around it: a device context of the
// job as chosen tells the margins.
tzhost::JobOptions AutoPaper(const tzhost::RenderDriver& driver, HANDLE printer,
                             const tzhost::WString& printerName, tzhost::JobOptions options,
                             const std::vector<std::string>& files, const DrawingOptions& drawing);

// One page per drawing, in a document of the device context; returns the pages the driver
// accepted. Throws DrawingError for a damaged drawing, std::runtime_error for the rest.
int PrintDrawings(tzhost::PrinterDc& dc, const WCHAR* documentName,
                  const std::vector<std::string>& files, const DrawingOptions& options);

} // namespace tz455
