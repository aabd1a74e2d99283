// A printer of this lane's spooler whose driver files are the modules the build produced:
// the native spooler's natively, Wine's spooler (the files installed as a printer driver) on
// the Windows lane, where a stand-in (TZSPOOLUI) takes the interface module's place unless a
// test asks for the built one. The data file can be a variant module of the tests.
#pragma once

#include <windows.h>

#include "modules.h"

namespace tztest {

class TestPrinter {
public:
    // Which interface module Wine's spooler gets: the stand-in, or the built TZ455UI, which
    // the spooler then asks for the printer's DEVMODE. Natively it is always the built one.
    enum class Interface { kStandIn, kBuilt };

    // `data_module` names the environment variable with the data module's path.
    explicit TestPrinter(const char* data_module = "TZ455DAT",
                         Interface interface = Interface::kStandIn);
    ~TestPrinter();
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;

    // Makes the driver's data file disappear, as when it was deleted after installation.
    bool LoseDataFile();

    // The opened printer; null when it could not be set up (see error()).
    HANDLE handle() const { return handle_; }
    const WString& name() const { return name_; }
    const std::string& error() const { return error_; }

private:
    void Remove();

    WString name_;
    WString driver_;
    HANDLE handle_ = nullptr;
    std::string error_;
};

} // namespace tztest
