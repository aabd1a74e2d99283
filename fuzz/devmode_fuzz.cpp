// The DEVMODE builder on arbitrary incoming and stored DEVMODEs: it never reads past the
// record it is given, and its output is a fixed point (built again from itself, with itself
// as the stored DEVMODE, it stays the same bytes).
//
// Input: a flags byte, a 16-bit split, then the bytes of the incoming and the stored
// DEVMODE. A DEVMODE is either the bytes themselves (zero-padded to what its dmSize and
// dmDriverExtra announce) or, with its flag, the default record with the bytes applied as
// patches of (16-bit offset, byte). With the file flag the incoming bytes come as tz455
// settings reads a DEVMODE file: refused unless they hold what they announce, else exactly
// the file's bytes.
#include "devmodefile.h"
#include "devmode_builder.h"
#include "tzdataaccess/client.h"
#include "tzdataaccess/devmode.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using fuzzdevmode::Build;
using fuzzdevmode::g_defaults;

namespace {

constexpr uint8_t kInputPatches = 1;
constexpr uint8_t kNoStored = 2;
constexpr uint8_t kStoredPatches = 4;
constexpr uint8_t kInputFile = 8;

// A record of exactly the bytes the caller vouches for, so that any read past them shows.
struct Record {
    std::unique_ptr<BYTE[]> bytes;
    const DEVMODEW* Get() const { return reinterpret_cast<const DEVMODEW*>(bytes.get()); }
};

// The bytes as a DEVMODE: at least up to its sizes, and as long as they announce.
Record Vouched(std::vector<BYTE> bytes) {
    bytes.resize(std::max(bytes.size(), offsetof(DEVMODEW, dmFields)));
    WORD public_size;
    WORD extra;
    std::memcpy(&public_size, bytes.data() + offsetof(DEVMODEW, dmSize), sizeof public_size);
    std::memcpy(&extra, bytes.data() + offsetof(DEVMODEW, dmDriverExtra), sizeof extra);
    const size_t length = std::max(bytes.size(), size_t{public_size} + extra);
    Record record{std::make_unique<BYTE[]>(length)};
    std::memcpy(record.bytes.get(), bytes.data(), bytes.size());
    return record;
}

Record Raw(const uint8_t* data, size_t size) {
    return Vouched(std::vector<BYTE>(data, data + size));
}

// The bytes as the DEVMODE file tz455 settings reads; no record when it refuses them.
std::optional<Record> FromFile(const uint8_t* data, size_t size) {
    const int file = memfd_create("devmode", MFD_CLOEXEC);
    std::optional<Record> record;
    if (file >= 0 && write(file, data, size) == static_cast<ssize_t>(size)) {
        try {
            const std::vector<BYTE> bytes =
                tz455::ReadDevmode("/proc/self/fd/" + std::to_string(file));
            record = Record{std::make_unique<BYTE[]>(bytes.size())};
            std::memcpy(record->bytes.get(), bytes.data(), bytes.size());
        } catch (const std::runtime_error&) {
        }
    }
    if (file >= 0) {
        close(file);
    }
    return record;
}

Record Patched(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(sizeof(DriverDevmode));
    std::memcpy(bytes.data(), &g_defaults, sizeof g_defaults);
    for (size_t i = 0; i + 3 <= size; i += 3) {
        bytes[(data[i] | size_t{data[i + 1]} << 8) % bytes.size()] = data[i + 2];
    }
    return Vouched(std::move(bytes));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzdevmode::Attach(TZ455DAT_PATH);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const uint8_t flags = data[0];
    const size_t rest = size - 3;
    const size_t split = (data[1] | size_t{data[2]} << 8) % (rest + 1);
    const uint8_t* first = data + 3;
    const uint8_t* second = first + split;

    std::optional<Record> file;
    if (flags & kInputFile) {
        file = FromFile(first, split);
        if (!file) {
            return 0;
        }
    }
    const Record in = file                    ? std::move(*file)
                      : flags & kInputPatches ? Patched(first, split)
                                              : Raw(first, split);
    Record stored;
    if ((flags & kNoStored) == 0) {
        stored = flags & kStoredPatches ? Patched(second, rest - split) : Raw(second, rest - split);
    }

    static DriverDevmode once;
    static DriverDevmode twice;
    Build(once, in.Get(), stored.Get());
    Build(twice, &once.dm, &once.dm);
    if (std::memcmp(&once, &twice, sizeof once) != 0) {
        __builtin_trap();
    }
    return 0;
}
