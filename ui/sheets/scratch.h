// The Basic page's scratch block of registered settings, kept module-wide while a document
// sheet is open: records 1 to 20 of every media type, then the present setting (record 21) of
// the current media type, 161 records in movable global memory, locked while it lives.
#pragma once

#include <windows.h>

#include "tzdevmode.h"

namespace tzui {

constexpr int kScratchRecords = kTzMediaTypes * kTzMaxSettings + 1;

// The media index of a media code (1281 to 1288); -1 for any other.
int MediaIndex(LONG media_code);

class SettingsScratch {
public:
    // Allocates and locks the block; false when memory runs out.
    bool Open();
    // Unlocks and frees it.
    void Close();
    bool IsOpen() const { return records_ != nullptr; }

    // The DEVMODE's lists, and its current media type's present setting, into the block.
    void Save(const DriverDevmode& devmode);
    // The block back into the lists; the present setting goes to the DEVMODE's current media
    // type.
    void Restore(DriverDevmode& devmode) const;
    // The present setting kept last (record 21); false when the block is not open.
    bool Present(RegSetting& setting) const;

private:
    HGLOBAL memory_ = nullptr;
    RegSetting* records_ = nullptr;
};

// The one of the module.
SettingsScratch& Scratch();

} // namespace tzui
