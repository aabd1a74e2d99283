// A printer of the native spooler with the built render and data modules (TZ455GFX, TZ455DAT:
// their paths, defined by the benchmark's target), whose jobs are thrown away, and the printer
// device context of its default job.
#pragma once

#include <windows.h>
#include <winspool.h>

#include "tzhost/host.h"
#include "tzhost/jobdevmode.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <memory>
#include <string>

namespace tzbench {

inline tzhost::WString Wide(const std::string& text) {
    return tzhost::WString(text.begin(), text.end());
}

class VectorPrinter {
public:
    explicit VectorPrinter(const tzhost::WString& name) : name_(name) {
        tzspool::AddPrinter(name_, {TZW("TZ-455Pro"), Wide(TZ455GFX), Wide(TZ455DAT), {}, {}});
        tzspool::SendJobsToFile(name_, TZW("/dev/null"));
        OpenPrinterW(const_cast<WCHAR*>(name_.c_str()), &printer_, nullptr);
        driver_ = std::make_unique<tzhost::RenderDriver>(Wide(TZ455GFX));
        job_ = tzhost::BuildJobDevmode(printer_, driver_->Module(), {});
        dc_ = std::make_unique<tzhost::PrinterDc>(*driver_, printer_, &job_->dm, name_);
    }
    ~VectorPrinter() {
        dc_.reset();
        driver_.reset();
        ClosePrinter(printer_);
        tzspool::RemovePrinter(name_);
    }
    VectorPrinter(const VectorPrinter&) = delete;
    VectorPrinter& operator=(const VectorPrinter&) = delete;

    tzhost::PrinterDc& Dc() { return *dc_; }
    const tzhost::RenderDriver& Driver() const { return *driver_; }
    const tzhost::WString& Name() const { return name_; }

private:
    tzhost::WString name_;
    HANDLE printer_ = nullptr;
    std::unique_ptr<tzhost::RenderDriver> driver_;
    std::unique_ptr<DriverDevmode> job_;
    std::unique_ptr<tzhost::PrinterDc> dc_;
};

} // namespace tzbench
