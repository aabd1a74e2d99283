/*
 * Ties a spooler printer to an object's lifetime: the constructor adds and opens it, the
 * destructor closes the handle and then removes it.
 */
#include "spool_printer.h"

#include "text.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <winspool.h>

#include <stdexcept>

namespace tz455 {

SpoolPrinter::SpoolPrinter(const std::basic_string<WCHAR>& name, const std::string& render,
                           const std::string& data)
    : name_(name) {
    if (!tzspool::AddPrinter(
            name_, {TZW("TZ-455Pro"), Wide(render.c_str()), Wide(data.c_str()), {}, {}})) {
        throw std::runtime_error("cannot set up the printer");
    }
    if (!OpenPrinterW(name_.data(), &handle_, nullptr)) {
        // The destructor does not run when the constructor throws, so the printer just added has
        // to be removed here.
        tzspool::RemovePrinter(name_);
        throw std::runtime_error("cannot open the printer");
    }
}

SpoolPrinter::~SpoolPrinter() {
    ClosePrinter(handle_);
    tzspool::RemovePrinter(name_);
}

} // namespace tz455
