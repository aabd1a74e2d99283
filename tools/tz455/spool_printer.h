// A printer of the native spooler whose driver is the built modules, for one command: added
// when made, removed when gone.
#pragma once

#include <windows.h>

#include <string>

namespace tz455 {

class SpoolPrinter {
public:
    // Throws std::runtime_error when the spooler refuses it.
    SpoolPrinter(const std::basic_string<WCHAR>& name, const std::string& render,
                 const std::string& data);
    ~SpoolPrinter();
    SpoolPrinter(const SpoolPrinter&) = delete;
    SpoolPrinter& operator=(const SpoolPrinter&) = delete;

    HANDLE Handle() const { return handle_; }
    const std::basic_string<WCHAR>& Name() const { return name_; }

private:
    std::basic_string<WCHAR> name_;
    HANDLE handle_ = nullptr;
};

} // namespace tz455
