/*
 * Splits a compiled resource file held in memory into entries, and tests a type or name against
 * the identifier a caller asks for. ParseResFile walks the bytes from entry to entry; ParseEntry
 * checks the sizes before it reads the fields and returns where the next entry starts. Entry data
 * points into the given bytes, so these must outlive the entries. One damaged entry empties the
 * whole list.
 */
#include "resfile.h"

#include "casefold.h"
#include "utf.h"

#include <cstring>

namespace tzplatform {
namespace {

constexpr WORD kNumberMark = 0xffff;
// DataSize, HeaderSize; then after type and name DataVersion, MemoryFlags, LanguageId,
// Version, Characteristics.
constexpr size_t kSizesLength = 8;
constexpr size_t kTrailerLength = 16;
constexpr size_t kLanguageInTrailer = 6;
// 32 bytes: each identifier takes at least 4, a mark and a number or one unit and its terminator.
constexpr size_t kSmallestHeader = kSizesLength + 4 + 4 + kTrailerLength;

size_t AlignToDword(size_t offset) {
    return (offset + 3) & ~size_t(3);
}

// Little-endian fields of a bounded stretch of the file.
class Reader {
public:
    // Needs at <= end, as the room left is an unsigned difference; Word keeps it so by advancing
    // only when two bytes remain.
    Reader(std::span<const BYTE> file, size_t at, size_t end) : file_(file), at_(at), end_(end) {}

    bool Word(WORD& value) {
        if (end_ - at_ < 2) {
            return false;
        }
        value = static_cast<WORD>(file_[at_] | file_[at_ + 1] << 8);
        at_ += 2;
        return true;
    }

    // Leaves either a number with empty text or a text with number 0, so empty text marks a
    // numeric identifier. A text of length zero counts as damage.
    bool Id(ResourceId& id) {
        WORD first = 0;
        if (!Word(first)) {
            return false;
        }
        if (first == kNumberMark) {
            id.text.clear();
            return Word(id.number);
        }
        id.number = 0;
        id.text.assign(1, first);
        for (WORD unit = first; unit != 0;) {
            if (!Word(unit)) {
                return false;
            }
            if (unit != 0) {
                id.text.push_back(unit);
            }
        }
        return first != 0;
    }

    size_t At() const { return at_; }

private:
    std::span<const BYTE> file_;
    size_t at_;
    size_t end_;
};

DWORD ReadDword(std::span<const BYTE> file, size_t at) {
    // The top byte is widened to DWORD first, since shifting it as an int could reach the sign
    // bit.
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | DWORD(file[at + 3]) << 24;
}

WORD ReadWord(std::span<const BYTE> file, size_t at) {
    return static_cast<WORD>(file[at] | file[at + 1] << 8);
}

// One entry at the given offset; the offset of the next, or 0 when the entry is damaged.
size_t ParseEntry(std::span<const BYTE> file, size_t at, ResourceEntry& entry) {
    size_t room = file.size() - at;
    if (room < kSizesLength) {
        return 0;
    }
    DWORD dataSize = ReadDword(file, at);
    DWORD headerSize = ReadDword(file, at + 4);
    // The header is held against the room first, so the subtraction for the data cannot wrap.
    if (headerSize < kSmallestHeader || headerSize % 4 != 0 || headerSize > room ||
        dataSize > room - headerSize) {
        return 0;
    }
    size_t trailerEnd = at + headerSize;
    Reader reader(file, at + kSizesLength, trailerEnd - kTrailerLength);
    if (!reader.Id(entry.type) || !reader.Id(entry.name)) {
        return 0;
    }
    // Identifiers ending at 18 put the trailer at 20, so the header must reach at least 36.
    size_t trailer = AlignToDword(reader.At());
    if (trailer + kTrailerLength > trailerEnd) {
        return 0;
    }
    entry.language = ReadWord(file, trailer + kLanguageInTrailer);
    entry.data = file.data() + trailerEnd;
    entry.size = dataSize;
    // Data of 5 bytes after a header ending at 32 gives 40. Without padding after the last entry
    // this may pass the file's end, which simply ends the caller's loop.
    return AlignToDword(trailerEnd + dataSize);
}

// Applied to every entry, wherever it stands.
bool IsLeadingEmptyEntry(const ResourceEntry& entry) {
    return entry.type.text.empty() && entry.type.number == 0;
}

// "#123" as a number; 0 for anything else.
WORD NumberFromText(std::u16string_view text) {
    if (text.size() < 2 || text[0] != u'#') {
        return 0;
    }
    DWORD value = 0;
    for (char16_t unit : text.substr(1)) {
        // Testing the value before it grows keeps it at 655359 or less, so a long run of digits
        // cannot overflow.
        if (unit < u'0' || unit > u'9' || value > 0xffff) {
            return 0;
        }
        value = value * 10 + (unit - u'0');
    }
    return value > 0xffff ? 0 : static_cast<WORD>(value);
}

} // namespace

bool ParseResFile(std::span<const BYTE> file, std::vector<ResourceEntry>& entries) {
    entries.clear();
    for (size_t at = 0; at < file.size();) {
        ResourceEntry entry;
        size_t next = ParseEntry(file, at, entry);
        if (next == 0) {
            entries.clear();
            return false;
        }
        if (!IsLeadingEmptyEntry(entry)) {
            entries.push_back(std::move(entry));
        }
        at = next;
    }
    return true;
}

bool Matches(const ResourceId& id, LPCWSTR wanted) {
    if (IS_INTRESOURCE(wanted)) {
        return id.text.empty() &&
               id.number == static_cast<WORD>(reinterpret_cast<ULONG_PTR>(wanted));
    }
    std::u16string_view text = View(wanted);
    WORD number = NumberFromText(text);
    // "#123" matches only the number 123, never a text spelled that way; "#0" yields 0 and is
    // compared as text.
    if (number != 0) {
        return id.text.empty() && id.number == number;
    }
    return !id.text.empty() && CompareNoCase(id.text, text) == 0;
}

} // namespace tzplatform
