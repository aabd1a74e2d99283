#include "sources.h"

#include <winspool.h>

#include <cstring>

namespace tzaccess {

IncomingDevmode::IncomingDevmode(const DEVMODEW* in) {
    if (in == nullptr || in->dmSize < kTzPublicSize) {
        return;
    }
    copy_.dm = *in;
    has_public_ = true;
    if (in->dmDriverExtra >= kTzDriverExtra) {
        // The private part follows the public part, however long the caller's public part is.
        const BYTE* extra = reinterpret_cast<const BYTE*>(in) + in->dmSize;
        std::memcpy(reinterpret_cast<BYTE*>(&copy_) + kTzPublicSize, extra, kTzDriverExtra);
        has_private_ = true;
    }
}

StoredDevmode::StoredDevmode(const DEVMODEW* stored) {
    if (stored == nullptr) {
        return;
    }
    // The spooler need not align the record inside its buffer, and a foreign record may be
    // shorter than ours: only its sizes are read before they are known.
    const BYTE* bytes = reinterpret_cast<const BYTE*>(stored);
    WORD size = 0;
    WORD extra = 0;
    std::memcpy(&size, bytes + offsetof(DEVMODEW, dmSize), sizeof size);
    std::memcpy(&extra, bytes + offsetof(DEVMODEW, dmDriverExtra), sizeof extra);
    if (size == kTzPublicSize && extra == kTzDriverExtra) {
        std::memcpy(&copy_, bytes, kTzDevmodeSize);
        present_ = true;
    }
}

PrinterInfo2::PrinterInfo2(HANDLE printer) {
    if (printer == nullptr) {
        return;
    }
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    if (needed < sizeof(PRINTER_INFO_2W)) {
        return;
    }
    buffer_ = static_cast<BYTE*>(GlobalAlloc(GPTR, needed));
    DWORD filled = 0;
    if (buffer_ != nullptr &&
        !(GetPrinterW(printer, 2, buffer_, needed, &filled) && filled == needed)) {
        GlobalFree(buffer_);
        buffer_ = nullptr;
    }
}

PrinterInfo2::~PrinterInfo2() {
    if (buffer_ != nullptr) {
        GlobalFree(buffer_);
    }
}

const DEVMODEW* PrinterInfo2::Devmode() const {
    return buffer_ != nullptr ? reinterpret_cast<const PRINTER_INFO_2W*>(buffer_)->pDevMode
                              : nullptr;
}

} // namespace tzaccess
