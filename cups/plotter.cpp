/*
 * Sets up a spooler printer for the driver modules, loads the render module and attaches the data
 * module, and undoes this in the destructor. The steps build on one another: the printer must
 * exist before it is opened, and the render module must be loaded before its handle can be passed
 * to SetPath.
 */
#include "plotter.h"

#include "text.h"
#include "tzdataaccess/client.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <stdexcept>
#include <vector>

namespace tzcups {

Plotter::Plotter(const ModulePaths& modules, const std::string& name, int output)
    : name_(tz455::Wide(name.c_str())) {
    const tzspool::DriverFiles files = {TZW("TZ-455Pro"),
                                        tz455::Wide(modules.render.c_str()),
                                        tz455::Wide(modules.data.c_str()),
                                        {},
                                        {}};
    if (!tzspool::AddPrinter(name_, files)) {
        throw std::runtime_error("cannot set up the printer");
    }
    if (!OpenPrinterW(name_.data(), &handle_, nullptr)) {
        tzspool::RemovePrinter(name_);
        throw std::runtime_error("cannot open the printer");
    }
    // The destructor does not run when a constructor throws, so the handle and the printer are
    // given back here.
    try {
        tzspool::SendJobsToDescriptor(name_, output);
        driver_ = std::make_unique<tzhost::RenderDriver>(files.driver);
        tzaccess::SetPath(driver_->Module(), nullptr);
        if (!tzaccess::AttachAndCheck(handle_, &info_)) {
            throw std::runtime_error("cannot attach the data module " + modules.data);
        }
    } catch (...) {
        ClosePrinter(handle_);
        tzspool::RemovePrinter(name_);
        throw;
    }
}

Plotter::~Plotter() {
    // The render module goes first, while the printer it was loaded for still exists.
    driver_.reset();
    ClosePrinter(handle_);
    tzspool::RemovePrinter(name_);
}

std::unique_ptr<DriverDevmode> Plotter::Job(const tzhost::JobOptions& options) const {
    return tzhost::BuildJobDevmode(handle_, driver_->Module(), options);
}

// Looks at the printer's last job in the spooler's list; no job at all counts as a failure, like a
// cancelled one.
uint64_t Plotter::Written() const {
    const std::vector<tzspool::Job> jobs = tzspool::Jobs(name_);
    if (jobs.empty() || jobs.back().cancelled) {
        throw std::runtime_error("the job could not be written");
    }
    return jobs.back().written;
}

} // namespace tzcups
