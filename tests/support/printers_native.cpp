/*
 * Sets up a test printer in the native spooler, under a name that includes the data module's
 * variable. The constructor registers the driver files and then opens the printer; a failure
 * leaves the handle null and a message in the error text. The destructor closes the handle before
 * it removes the printer.
 */
#include "printers.h"

#include <winspool.h>

#include "tzplatform/spooler_control.h"
#include "tzwide.h"

namespace tztest {

TestPrinter::TestPrinter(const char* data_module, Interface) {
    const std::string name = std::string("TZ-455Pro with ") + data_module;
    name_.assign(name.begin(), name.end());
    driver_ = name_;
    const tzspool::DriverFiles files{driver_, ModulePath("TZ455GFX"), ModulePath(data_module),
                                     ModulePath("TZ455UI"), WString()};
    if (!tzspool::AddPrinter(name_, files)) {
        error_ = "the native spooler refused the printer";
        return;
    }
    WString copy = name_;
    if (!OpenPrinterW(copy.data(), &handle_, nullptr)) {
        error_ = "OpenPrinterW failed, error " + std::to_string(GetLastError());
        handle_ = nullptr;
    }
}

TestPrinter::~TestPrinter() {
    Remove();
}

bool TestPrinter::LoseDataFile() {
    const tzspool::DriverFiles files{driver_, ModulePath("TZ455GFX"),
                                     TZW("/nonexistent/TZ455DAT.so"), ModulePath("TZ455UI"),
                                     WString()};
    // The open handle keeps the printer it was opened on.
    if (!tzspool::AddPrinter(name_, files)) {
        return false;
    }
    // The printer is registered again with a data path that does not exist, and only a newly
    // opened handle sees it.
    ClosePrinter(handle_);
    WString copy = name_;
    return OpenPrinterW(copy.data(), &handle_, nullptr) != FALSE;
}

void TestPrinter::Remove() {
    if (handle_ != nullptr) {
        ClosePrinter(handle_);
        handle_ = nullptr;
    }
    tzspool::RemovePrinter(name_);
}

} // namespace tztest
