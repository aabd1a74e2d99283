// The plotter as the CUPS programs drive it: a printer of the native spooler whose driver is
// the built modules, its jobs written to one file descriptor, and the render module loaded as GDI
// loads it, with the data module attached. Failures throw std::runtime_error with what went wrong.
#pragma once

#include <windows.h>

#include "modules.h"
#include "tzdevmode.h"
#include "tzhost/host.h"
#include "tzhost/jobdevmode.h"

#include <memory>
#include <string>

namespace tzcups {

class Plotter {
public:
    // `name` is the printer's name in the job's title; `output` the open file descriptor the
    // job goes to, or -1 to keep it in memory.
    Plotter(const ModulePaths& modules, const std::string& name, int output);
    ~Plotter();
    Plotter(const Plotter&) = delete;
    Plotter& operator=(const Plotter&) = delete;

    HANDLE Printer() const { return handle_; }
    const tzhost::WString& Name() const { return name_; }
    const tzhost::RenderDriver& Driver() const { return *driver_; }
    // The printer information of its data module, which stays attached.
    const PrinterInfoRec& Info() const { return info_; }

    // The job's DEVMODE through the driver's own builder.
    std::unique_ptr<DriverDevmode> Job(const tzhost::JobOptions& options) const;

    // The bytes the spooler took for the last job; throws when it cancelled the job.
    uint64_t Written() const;

private:
    tzhost::WString name_;
    HANDLE handle_ = nullptr;
    std::unique_ptr<tzhost::RenderDriver> driver_;
    PrinterInfoRec info_ = {};
};

} // namespace tzcups
