/*
 * Copies the registered settings out of a DEVMODE and back through one flat block of records. Open
 * has to succeed first: until then Save and Restore do nothing and Present returns false.
 */
#include "sheets/scratch.h"

namespace tzui {

int MediaIndex(LONG media_code) {
    LONG index = media_code - kTzFirstMediaCode;
    return index >= 0 && index < kTzMediaTypes ? static_cast<int>(index) : -1;
}

bool SettingsScratch::Open() {
    // Reopening frees the former block and starts again from zeroed records.
    Close();
    memory_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(RegSetting) * kScratchRecords);
    records_ = memory_ != nullptr ? static_cast<RegSetting*>(GlobalLock(memory_)) : nullptr;
    // A failed lock gives the handle back, so both members are set or both are null.
    if (records_ == nullptr && memory_ != nullptr) {
        GlobalFree(memory_);
        memory_ = nullptr;
    }
    return records_ != nullptr;
}

void SettingsScratch::Close() {
    if (memory_ != nullptr) {
        GlobalUnlock(memory_);
        GlobalFree(memory_);
    }
    memory_ = nullptr;
    records_ = nullptr;
}

void SettingsScratch::Save(const DriverDevmode& devmode) {
    if (records_ == nullptr) {
        return;
    }
    for (int media = 0; media < kTzMediaTypes; ++media) {
        for (int slot = 0; slot < kTzMaxSettings; ++slot) {
            // Rows of kTzMaxSettings follow one another: with 20 per media type, media 2, slot 3
            // is record 43.
            records_[media * kTzMaxSettings + slot] = devmode.RegisteredSettings[media][slot];
        }
    }
    int current = MediaIndex(static_cast<LONG>(devmode.PaperType.id));
    // With an unknown media code the last record keeps its earlier content.
    if (current >= 0) {
        records_[kScratchRecords - 1] = devmode.RegisteredSettings[current][kTzPresentSlot];
    }
}

void SettingsScratch::Restore(DriverDevmode& devmode) const {
    if (records_ == nullptr) {
        return;
    }
    for (int media = 0; media < kTzMediaTypes; ++media) {
        for (int slot = 0; slot < kTzMaxSettings; ++slot) {
            devmode.RegisteredSettings[media][slot] = records_[media * kTzMaxSettings + slot];
        }
    }
    int current = MediaIndex(static_cast<LONG>(devmode.PaperType.id));
    if (current >= 0) {
        devmode.RegisteredSettings[current][kTzPresentSlot] = records_[kScratchRecords - 1];
    }
}

bool SettingsScratch::Present(RegSetting& setting) const {
    if (records_ == nullptr) {
        return false;
    }
    setting = records_[kScratchRecords - 1];
    return true;
}

// The class has no destructor that frees the block, so Close must be called.
SettingsScratch& Scratch() {
    static SettingsScratch scratch;
    return scratch;
}

} // namespace tzui
