// The rows of one CUPS raster page as the driver's bands ask for them, in the raster's own
// pixel bytes. A roll page is read as its rows arrive; a page whose bands come in another
// order goes to a temporary file first, so that no page is ever held whole in memory.
#pragma once

#include <windows.h>

#include <cups/raster.h>

#include <memory>
#include <string>

namespace tzcups {

class PageRows {
public:
    virtual ~PageRows() = default;
    // `count` pixels of row `row` from pixel `first`, valid until the next call; null, with
    // what failed in *error, when they cannot be had.
    virtual const BYTE* Span(unsigned row, unsigned first, unsigned count, std::string* error) = 0;
    // Reads what is left of the page, so that the next page's header follows.
    virtual bool Finish(std::string* error) = 0;
};

// Rows read from the stream when first asked for, forwards only; one row in memory.
std::unique_ptr<PageRows> StreamedRows(cups_raster_t* raster, const cups_page_header2_t& header);

// The whole page read at once into an unlinked file of the temporary folder; rows in any
// order. Throws std::runtime_error when the page cannot be read or stored.
std::unique_ptr<PageRows> SpooledRows(cups_raster_t* raster, const cups_page_header2_t& header);

} // namespace tzcups
