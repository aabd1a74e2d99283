// Where the builder takes settings from: the incoming DEVMODE as far as it counts, and the
// printer's stored DEVMODE. Both are copied, so that the builder reads aligned records and
// may write over the incoming one.
#pragma once

#include "tzdevmode.h"

namespace tzaccess {

class IncomingDevmode {
public:
    explicit IncomingDevmode(const DEVMODEW* in);

    // The public part when dmSize is at least 220, else null.
    const DEVMODEW* Public() const { return has_public_ ? &copy_.dm : nullptr; }
    // The whole record when a full private part follows the public part, else null.
    const DriverDevmode* Private() const { return has_private_ ? &copy_ : nullptr; }

private:
    DriverDevmode copy_{};
    bool has_public_ = false;
    bool has_private_ = false;
};

class StoredDevmode {
public:
    // Only a driver DEVMODE of this layout counts.
    explicit StoredDevmode(const DEVMODEW* stored);

    const DriverDevmode* Get() const { return present_ ? &copy_ : nullptr; }

private:
    DriverDevmode copy_{};
    bool present_ = false;
};

// The printer's PRINTER_INFO_2 in a GlobalAlloc buffer, freed with the object.
class PrinterInfo2 {
public:
    explicit PrinterInfo2(HANDLE printer);
    ~PrinterInfo2();
    PrinterInfo2(const PrinterInfo2&) = delete;
    PrinterInfo2& operator=(const PrinterInfo2&) = delete;

    // Its stored DEVMODE, or null.
    const DEVMODEW* Devmode() const;

private:
    BYTE* buffer_ = nullptr;
};

} // namespace tzaccess
