// The "Save" button's file, in the newest version.
#include "tzkpf/kpf.h"

#include "codec.h"

#include <algorithm>
#include <cstring>

namespace tzkpf {
namespace {

// Clamps a count to 0..kTzMaxSettings, so -3 is saved as 0. The file's size, the counts in the
// block and the record loop all go through this clamp, which keeps the three in agreement.
SHORT SavedCount(SHORT count) {
    return std::clamp<SHORT>(count, 0, kTzMaxSettings);
}

void StoreBlock(const DriverDevmode& devmode, BYTE* block) {
    const BYTE* fields = reinterpret_cast<const BYTE*>(&devmode);
    for (const Slot& slot : kBlockSlots) {
        Store(slot, fields, block);
    }
    WriteNumber(block + kMediaCodeAt, 2, static_cast<LONG>(devmode.PaperType.id));
    for (int m = 0; m < kTzMediaTypes; ++m) {
        WriteNumber(block + kCountsAt + 2 * m, 2, SavedCount(devmode.SettingCounts[m]));
    }
}

void StoreRecord(const RegSetting& setting, BYTE* record) {
    const BYTE* fields = reinterpret_cast<const BYTE*>(&setting);
    for (const Slot& slot : kRecordSlots) {
        Store(slot, fields, record);
    }
    // Stops at the terminator or one short of kTzSettingNameLength; the units not written keep the
    // buffer's zeros.
    for (int i = 0; i < kTzSettingNameLength - 1 && setting.name[i] != 0; ++i) {
        WriteNumber(record + kNameAt + 2 * i, 2, setting.name[i]);
    }
}

} // namespace

std::vector<BYTE> SaveSettings(const DriverDevmode& devmode) {
    size_t records = 0;
    for (SHORT count : devmode.SettingCounts) {
        records += static_cast<size_t>(SavedCount(count));
    }
    // The vector starts zeroed, so bytes that no slot covers are saved as 0.
    std::vector<BYTE> file(kHeaderSize + kBlockSize + kRecordSize * records);
    WriteNumber(file.data(), 2, kModel);
    WriteNumber(file.data() + 2, 2, kVersion);
    StoreBlock(devmode, file.data() + kHeaderSize);
    BYTE* record = file.data() + kHeaderSize + kBlockSize;
    for (int m = 0; m < kTzMediaTypes; ++m) {
        // The record pointer carries over from one media type to the next, so records lie back to
        // back and only the stored counts tell where a type's records begin.
        for (SHORT i = 0; i < SavedCount(devmode.SettingCounts[m]); ++i, record += kRecordSize) {
            StoreRecord(devmode.RegisteredSettings[m][i], record);
        }
    }
    return file;
}

} // namespace tzkpf
