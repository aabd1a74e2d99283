// Reads an enhanced metafile from its bytes (mapped, not copied) record by record into a
// Sink: the header first, then one record per call until EOF. Every size, count and offset is
// checked against its record and the file; damage throws EmfError. Nothing is kept of a
// record once it has been handed on.
#pragma once

#include "tzemf/records.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tzemf {

// Records of a type the reader does not know, skipped.
struct Skipped {
    uint32_t type = 0;
    uint32_t count = 0;
};

class Reader {
public:
    // Checks the header; throws EmfError when it is damaged.
    explicit Reader(std::span<const uint8_t> file);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const Header& header() const { return header_; }

    // Hands the header, then the next record, to the sink; false once EOF has been played.
    bool Next(Sink& sink);

    // Records read so far, the header included.
    uint32_t records() const { return record_; }
    std::size_t offset() const { return offset_; }
    const std::vector<Skipped>& skipped() const { return skipped_; }

private:
    struct Scratch;

    void Skip(uint32_t type);

    std::span<const uint8_t> file_;
    Header header_;
    std::size_t offset_ = 0;
    uint32_t record_ = 0;
    bool ended_ = false;
    std::vector<Skipped> skipped_;
    std::unique_ptr<Scratch> scratch_;
};

} // namespace tzemf
