// The "Load" button's file: every version up to the newest, every count, size and record
// value checked before anything is applied, then the settings built again by the builder.
#include "tzkpf/kpf.h"

#include "codec.h"
#include "tzdataaccess/devmode.h"
#include "tzwide.h"

#include <cstring>
#include <memory>
#include <new>

namespace tzkpf {
namespace {

// What a file holds once read and checked.
struct FileSettings {
    WORD version;
    BYTE block[kBlockSize]; // in the newest layout
    // False for a media type the file has no count for. Its counts entry is then never set, so
    // test this first; Apply leaves that type's settings as they were.
    bool listed[kTzMediaTypes];
    SHORT counts[kTzMediaTypes];
    // Only the first counts[m] records of a listed type are filled.
    RegSetting records[kTzMediaTypes][kTzMaxSettings];
};

// A forward cursor over the caller's bytes, which it does not own. A refused Take moves nothing,
// so Offset and Left still describe the place of the failure for the message.
class Bytes {
public:
    Bytes(const BYTE* data, size_t size) : data_(data), size_(size) {}
    // The next `n` bytes, or null when fewer are left.
    const BYTE* Take(size_t n) {
        // offset_ never passes size_, so the subtraction cannot wrap, whereas offset_ + n could
        // for a large n.
        if (size_ - offset_ < n) {
            return nullptr;
        }
        offset_ += n;
        return data_ + offset_ - n;
    }
    size_t Offset() const { return offset_; }
    size_t Left() const { return size_ - offset_; }

private:
    const BYTE* data_;
    size_t size_;
    size_t offset_ = 0;
};

KpfResult Refused(KpfStatus status, std::string detail) {
    return {status, std::move(detail)};
}

KpfResult Damaged(std::string detail) {
    return Refused(KpfStatus::kLoadFailed, std::move(detail));
}

std::string MediaType(int m) {
    std::string text = "media type ";
    return text.append(std::to_string(kTzFirstMediaCode + m));
}

// Version 300 gives 176, 102 to 299 give 172, and 101 or lower 168. ReadFile has refused anything
// above 300 before this is called.
size_t BlockSize(WORD version) {
    return version >= kVersion                 ? kBlockSize
           : version >= kFirstSixCountsVersion ? kBlockSizeSixCounts
                                               : kBlockSizeNoTopFeed;
}

// The block as the newest version lays it out; the counts of the media types an older file
// has no count for stay unlisted.
void Normalise(const BYTE* block, FileSettings* file) {
    const WORD version = file->version;
    std::memset(file->block, 0, sizeof file->block);
    std::memset(file->listed, 0, sizeof file->listed);
    if (version >= kVersion) {
        std::memcpy(file->block, block, kBlockSize);
        for (int m = 0; m < kTzMediaTypes; ++m) {
            file->listed[m] = true;
            file->counts[m] = static_cast<SHORT>(ReadNumber(block + kCountsAt + 2 * m, 2));
        }
        return;
    }
    const bool topFeed = version >= kFirstSixCountsVersion;
    // The bytes by which everything after offset 144 sits earlier in a file without a top-feed
    // length. With gap 4, bytes 144 to 153 move to 148 to 157, and the counts start at 154 instead
    // of 158.
    const size_t gap = topFeed ? 0 : kTopFeedLengthSize;
    std::memcpy(file->block, block, kTopFeedLengthAt);
    std::memcpy(file->block + kTopFeedLengthAt + gap, block + kTopFeedLengthAt,
                kCountsAt - kTopFeedLengthAt - gap);
    if (!topFeed) {
        WriteNumber(file->block + kTopFeedLengthAt, kTopFeedLengthSize, kOldTopFeedLength);
    }
    // The six counts are not in step with today's indices: the fourth (i = 3) belongs to media
    // type 4, because type 3 had none.
    for (int i = 0; i < kOldCounts; ++i) {
        const int m = kOldCountMedia[i];
        file->listed[m] = true;
        file->counts[m] = static_cast<SHORT>(ReadNumber(block + kCountsAt - gap + 2 * i, 2));
    }
}

// A record's name: text up to its terminator within the field.
bool ReadName(const BYTE* record, WCHAR* name) {
    // Stops at the first zero, so whatever the file holds behind the terminator is dropped and the
    // rest of the name stays as ReadRecord cleared it.
    for (int i = 0; i < kTzSettingNameLength; ++i) {
        name[i] = static_cast<WCHAR>(ReadNumber(record + kNameAt + 2 * i, 2));
        if (name[i] == 0) {
            return true;
        }
    }
    return false;
}

// Fills *setting with record i of media type m and checks it. After a refusal *setting may be half
// filled; LoadSettings then discards the whole FileSettings.
KpfResult ReadRecord(const BYTE* record, WORD version, int m, int i, RegSetting* setting) {
    const std::string where = "record " + std::to_string(i + 1) + " of " + MediaType(m);
    *setting = RegSetting{};
    if (!ReadName(record, setting->name)) {
        return Damaged(where + ": the name has no end within its " +
                       std::to_string(kTzSettingNameLength) + " characters");
    }
    BYTE* fields = reinterpret_cast<BYTE*>(setting);
    for (const Slot& slot : kRecordSlots) {
        Restore(slot, record, fields);
    }
    setting->mediaCode = static_cast<SHORT>(kTzFirstMediaCode + m);
    // Must come before the range check, which applies to today's steps: a step of 6 in a version
    // 100 file becomes 8 and passes, 7 becomes 9 and is refused.
    if (version <= kLastStepShiftVersion) {
        setting->dataResolutionStep = static_cast<SHORT>(setting->dataResolutionStep + kStepShift);
    }
    for (const Range& range : kRecordRanges) {
        // The step is taken from the setting because the record still holds the unshifted number;
        // the other values are checked as the file has them.
        const LONG value = range.file == kRecordStepAt ? setting->dataResolutionStep
                                                       : ReadNumber(record + range.file, 2);
        if (value < range.low || value > range.high) {
            return Damaged(where + ": the " + range.name + " is " + std::to_string(value) +
                           ", not " + std::to_string(range.low) + " to " +
                           std::to_string(range.high));
        }
    }
    return {KpfStatus::kLoaded, {}};
}

// Checks run from the front of the file to its end, each relying on the ones before: the version
// picks the block size, the block gives the counts, and the counts say how many records follow.
KpfResult ReadFile(const BYTE* data, size_t size, FileSettings* file) {
    Bytes bytes(data, size);
    const BYTE* header = bytes.Take(kHeaderSize);
    if (header == nullptr) {
        return Damaged("the file has " + std::to_string(size) + " bytes, too few for its header");
    }
    // The cast undoes the sign extension, so 0xFFFF counts as version 65535 and is refused as too
    // new, not taken as -1 and read as an old file.
    file->version = static_cast<WORD>(ReadNumber(header + 2, 2));
    if (file->version > kVersion) {
        return Refused(KpfStatus::kVersionUnknown,
                       "the file is of version " + std::to_string(file->version) +
                           "; this driver reads up to version " + std::to_string(kVersion));
    }
    const WORD model = static_cast<WORD>(ReadNumber(header, 2));
    if (model != kModel) {
        return Refused(KpfStatus::kModelDifferent, "the file is for plotter model " +
                                                       std::to_string(model) + ", not " +
                                                       std::to_string(kModel));
    }
    const size_t blockSize = BlockSize(file->version);
    const BYTE* block = bytes.Take(blockSize);
    if (block == nullptr) {
        return Damaged("the settings block of version " + std::to_string(file->version) + " has " +
                       std::to_string(blockSize) + " bytes, the file only " +
                       std::to_string(bytes.Left()) + " after its header");
    }
    Normalise(block, file);
    const LONG selected = ReadNumber(file->block + kSelectedAt, 2);
    if (selected < -1 || selected > kTzSettingSlots) {
        return Damaged("the selected registered setting is " + std::to_string(selected) +
                       ", not -1 to " + std::to_string(kTzSettingSlots));
    }
    // All counts are checked before the first record is read, since they bound the index into
    // records[m] here and the size of the memcpy in Apply, where a negative count would become a
    // huge one.
    for (int m = 0; m < kTzMediaTypes; ++m) {
        if (file->listed[m] && (file->counts[m] < 0 || file->counts[m] > kTzMaxSettings)) {
            return Damaged("the count of " + MediaType(m) + " is " +
                           std::to_string(file->counts[m]) + ", not 0 to " +
                           std::to_string(kTzMaxSettings));
        }
    }
    for (int m = 0; m < kTzMediaTypes; ++m) {
        for (int i = 0; file->listed[m] && i < file->counts[m]; ++i) {
            const size_t at = bytes.Offset();
            const BYTE* record = bytes.Take(kRecordSize);
            if (record == nullptr) {
                return Damaged("the file ends at byte " + std::to_string(size) + " inside record " +
                               std::to_string(i + 1) + " of " + MediaType(m) + " (bytes " +
                               std::to_string(at) + " to " + std::to_string(at + kRecordSize) +
                               ")");
            }
            KpfResult read = ReadRecord(record, file->version, m, i, &file->records[m][i]);
            if (read.status != KpfStatus::kLoaded) {
                return read;
            }
        }
    }
    // The size must match exactly: a version 300 file with two records in all has 4 + 176 + 2 *
    // 112 = 404 bytes.
    if (bytes.Left() != 0) {
        return Damaged(std::to_string(bytes.Left()) + " bytes follow the last record, at byte " +
                       std::to_string(bytes.Offset()));
    }
    return {KpfStatus::kLoaded, {}};
}

// An older file's media code as today's; 0 for one that has none.
SHORT TodaysMediaCode(SHORT code) {
    for (const MediaCodeChange& change : kOldMediaCodes) {
        if (change.then == code) {
            return change.now;
        }
    }
    return 0;
}

// The file's settings over `copy`: the margin, quality and recipe by their numbers only, the
// builder fetches their records.
void Apply(const FileSettings& file, DriverDevmode* copy) {
    BYTE* fields = reinterpret_cast<BYTE*>(copy);
    // Apart from the selected setting, the block's values have not been range-checked; the builder
    // replaces those that are not valid.
    for (const Slot& slot : kBlockSlots) {
        Restore(slot, file.block, fields);
    }
    // The restore above has just overwritten the step, so the shift has to follow it: a stored 1
    // becomes 3.
    if (file.version <= kLastStepShiftVersion) {
        copy->DataResolutionStep = static_cast<SHORT>(copy->DataResolutionStep + kStepShift);
    }
    const SHORT media = static_cast<SHORT>(ReadNumber(file.block + kMediaCodeAt, 2));
    // An older 1284 becomes 1285. A code without a counterpart gives 0, and the copy then keeps
    // the media type it had.
    const SHORT code = file.version >= kVersion ? media : TodaysMediaCode(media);
    if (code != 0) {
        copy->PaperType.id = static_cast<DWORD>(static_cast<LONG>(code));
    }
    // Types the file does not list keep the count and records of the working DEVMODE. In a listed
    // type, records beyond the new count stay in the array but are no longer counted.
    for (int m = 0; m < kTzMediaTypes; ++m) {
        if (file.listed[m]) {
            copy->SettingCounts[m] = file.counts[m];
            std::memcpy(copy->RegisteredSettings[m], file.records[m],
                        sizeof(RegSetting) * static_cast<size_t>(file.counts[m]));
        }
    }
}

} // namespace

LPCWSTR StatusText(KpfStatus status) {
    switch (status) {
    case KpfStatus::kLoaded:
        return TZW("");
    case KpfStatus::kVersionUnknown:
        return TZW("File version is unknown.");
    case KpfStatus::kModelDifferent:
        return TZW("Plotter model is different.");
    case KpfStatus::kLoadFailed:
        break;
    }
    // Reached for kLoadFailed and for any value outside the enumeration.
    return TZW("File load is failed.");
}

KpfResult LoadSettings(const BYTE* data, size_t size, DriverDevmode* working, PrinterInfoRec* info,
                       tzaccess::FormsList* forms) {
    // With nothrow, a failed allocation of these large blocks becomes a refusal instead of an
    // exception, before working is touched.
    std::unique_ptr<FileSettings> file(new (std::nothrow) FileSettings);
    std::unique_ptr<DriverDevmode> copy(new (std::nothrow) DriverDevmode(*working));
    std::unique_ptr<DriverDevmode> built(new (std::nothrow) DriverDevmode);
    if (!file || !copy || !built) {
        return Damaged("out of memory");
    }
    KpfResult read = ReadFile(data, size, file.get());
    if (read.status != KpfStatus::kLoaded) {
        return read;
    }
    Apply(*file, copy.get());
    // dmDeviceName may fill its array without a terminator; the extra zeroed element supplies one.
    WCHAR device[CCHDEVICENAME + 1] = {};
    std::memcpy(device, working->dm.dmDeviceName, sizeof working->dm.dmDeviceName);
    // The builder fills its output even when it returns 0, so it writes to a separate block and
    // working changes only after success. With null for the stored DEVMODE, an invalid setting
    // falls back to its default, not to the printer's stored value.
    if (!tzaccess::BuildDevmodeFrom(built.get(), &copy->dm, nullptr, device, info, forms)) {
        return Damaged("the printer's data module offers no paper for the file's settings");
    }
    *working = *built;
    return read;
}

} // namespace tzkpf
