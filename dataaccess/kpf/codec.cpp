/*
 * Turns little-endian numbers of 1 to 4 bytes into LONG values and back; where a slot's two ends
 * differ in width, storing keeps the low bytes and restoring extends the sign.
 */
#include "codec.h"

namespace tzkpf {

LONG ReadNumber(const BYTE* at, size_t size) {
    DWORD value = 0;
    for (size_t i = size; i-- > 0;) {
        value = value << 8 | at[i];
    }
    // Extends the sign: for size 2, 0xFFFF ^ 0x8000 is 0x7FFF, and less 0x8000 gives -1.
    const DWORD sign = DWORD{1} << (8 * size - 1);
    return static_cast<LONG>((value ^ sign) - sign);
}

void WriteNumber(BYTE* at, size_t size, LONG value) {
    DWORD bits = static_cast<DWORD>(value);
    for (size_t i = 0; i < size; ++i, bits >>= 8) {
        at[i] = static_cast<BYTE>(bits);
    }
}

void Store(const Slot& slot, const BYTE* fields, BYTE* file) {
    WriteNumber(file + slot.file, slot.size, ReadNumber(fields + slot.at, slot.width));
}

void Restore(const Slot& slot, const BYTE* file, BYTE* fields) {
    WriteNumber(fields + slot.at, slot.width, ReadNumber(file + slot.file, slot.size));
}

} // namespace tzkpf
