/*
 * Supplies spans of a raster page's pixels in two ways behind one interface. Streamed keeps a
 * single row and moves forward through the CUPS stream as rows are asked for. Spooled reads the
 * whole page into a temporary file when it is made, and then serves rows in any order with pread.
 * Both check a request against the page first, and both take their sizes from a header the caller
 * has already vetted.
 */
#include "pagerows.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace tzcups {
namespace {

// Rows gathered before one write to the temporary file.
constexpr size_t kSpoolChunk = 4 << 20;

std::string RowsEnd(unsigned row) {
    return "the raster ends at row " + std::to_string(row);
}

unsigned PixelBytes(const cups_page_header2_t& header) {
    return header.cupsBitsPerPixel / 8;
}

// Subtracts instead of adding, so that first + count cannot wrap; `first` is tested before, which
// keeps the difference from going below 0. In a page 100 wide, 10 pixels from 90 pass and 11 do
// not.
bool InPage(const cups_page_header2_t& header, unsigned row, unsigned first, unsigned count,
            std::string* error) {
    if (row >= header.cupsHeight || first > header.cupsWidth || count > header.cupsWidth - first) {
        *error = "row " + std::to_string(row) + " pixels " + std::to_string(first) + "+" +
                 std::to_string(count) + " lie outside the raster page";
        return false;
    }
    return true;
}

// row_ holds row next_ - 1, the last one read, and nothing of use while next_ is 0.
class Streamed : public PageRows {
public:
    Streamed(cups_raster_t* raster, const cups_page_header2_t& header)
        : raster_(raster), header_(header), row_(header.cupsBytesPerLine) {}

    const BYTE* Span(unsigned row, unsigned first, unsigned count, std::string* error) override {
        if (!InPage(header_, row, first, count, error)) {
            return nullptr;
        }
        // The row in memory may be asked for again, as happens when several device rows fall on
        // it: with next_ at 5, row 4 is served and row 3 refused.
        if (row + 1 < next_) {
            *error = "row " + std::to_string(row) + " was asked for after row " +
                     std::to_string(next_ - 1) + " of a page read as it arrives";
            return nullptr;
        }
        // Rows passed over are still read, since the stream cannot skip them; each overwrites the
        // one before.
        while (next_ <= row) {
            if (!ReadRow(error)) {
                return nullptr;
            }
        }
        return row_.data() + size_t{first} * PixelBytes(header_);
    }

    bool Finish(std::string* error) override {
        while (next_ < header_.cupsHeight) {
            if (!ReadRow(error)) {
                return false;
            }
        }
        return true;
    }

private:
    bool ReadRow(std::string* error) {
        // A short read counts as the end of the raster, so a partly filled row is not handed out.
        if (cupsRasterReadPixels(raster_, row_.data(), header_.cupsBytesPerLine) !=
            header_.cupsBytesPerLine) {
            *error = RowsEnd(next_);
            return false;
        }
        ++next_;
        return true;
    }

    cups_raster_t* raster_;
    // A copy, so the caller may reuse its header while this page is still being read.
    const cups_page_header2_t header_;
    std::vector<BYTE> row_;
    unsigned next_ = 0; // the next row of the stream
};

class Spooled : public PageRows {
public:
    Spooled(cups_raster_t* raster, const cups_page_header2_t& header) : header_(header) {
        const std::string pattern =
            (std::filesystem::temp_directory_path() / "tz455-page-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        // mkstemp writes the chosen name into this buffer and needs it to end in a null.
        name.push_back('\0');
        fd_ = mkstemp(name.data());
        if (fd_ < 0) {
            throw std::runtime_error("cannot make a temporary file in " +
                                     std::filesystem::temp_directory_path().string() + ": " +
                                     std::strerror(errno));
        }
        // The name goes at once while the open descriptor keeps the data, so the file's space is
        // freed when that closes, however the process ends.
        unlink(name.data());
        Store(raster);
    }
    ~Spooled() override { close(fd_); }
    Spooled(const Spooled&) = delete;
    Spooled& operator=(const Spooled&) = delete;

    const BYTE* Span(unsigned row, unsigned first, unsigned count, std::string* error) override {
        if (!InPage(header_, row, first, count, error)) {
            return nullptr;
        }
        // Neighbouring device rows often fall on the same raster row; the span already in memory
        // then answers without a read.
        if (row == row_ && first == first_ && count == count_) {
            return span_.data();
        }
        const size_t bytes = size_t{count} * PixelBytes(header_);
        span_.resize(bytes);
        // Widened before multiplying: row 70000 of 100000 bytes lies at 7000000000, beyond 32
        // bits.
        const off_t at = static_cast<off_t>(row) * header_.cupsBytesPerLine +
                         static_cast<off_t>(first) * PixelBytes(header_);
        if (pread(fd_, span_.data(), bytes, at) != static_cast<ssize_t>(bytes)) {
            *error = "cannot read row " + std::to_string(row) + " back from the temporary file";
            // The failed read may have overwritten span_, so the remembered span is dropped. No
            // valid row has this number, because a row must be below cupsHeight.
            row_ = UINT32_MAX;
            return nullptr;
        }
        row_ = row;
        first_ = first;
        count_ = count;
        return span_.data();
    }

    // Store has already taken the whole page from the stream.
    bool Finish(std::string*) override { return true; }

private:
    void Store(cups_raster_t* raster) {
        const unsigned line = header_.cupsBytesPerLine;
        // Rows of 60000 bytes go 69 to a chunk. A row longer than the chunk size still gets a
        // chunk of its own, and an empty one does not divide by 0.
        const unsigned rowsPerChunk = std::max<unsigned>(1, kSpoolChunk / std::max(line, 1u));
        std::vector<BYTE> chunk(size_t{rowsPerChunk} * line);
        for (unsigned row = 0; row < header_.cupsHeight;) {
            const unsigned rows = std::min(rowsPerChunk, header_.cupsHeight - row);
            for (unsigned i = 0; i < rows; ++i) {
                if (cupsRasterReadPixels(raster, chunk.data() + size_t{i} * line, line) != line) {
                    throw std::runtime_error(RowsEnd(row + i));
                }
            }
            WriteAll(chunk.data(), size_t{rows} * line);
            row += rows;
        }
    }

    // write may take only part of the bytes, so the loop goes on from where it stopped, and a call
    // broken off by a signal is repeated.
    void WriteAll(const BYTE* bytes, size_t size) {
        while (size > 0) {
            const ssize_t wrote = write(fd_, bytes, size);
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote <= 0) {
                throw std::runtime_error(
                    std::string("cannot store the page in a temporary file: ") +
                    std::strerror(errno));
            }
            bytes += wrote;
            size -= static_cast<size_t>(wrote);
        }
    }

    const cups_page_header2_t header_;
    int fd_ = -1;
    std::vector<BYTE> span_;
    unsigned row_ = UINT32_MAX;
    unsigned first_ = 0;
    unsigned count_ = 0;
};

} // namespace

std::unique_ptr<PageRows> StreamedRows(cups_raster_t* raster, const cups_page_header2_t& header) {
    return std::make_unique<Streamed>(raster, header);
}

std::unique_ptr<PageRows> SpooledRows(cups_raster_t* raster, const cups_page_header2_t& header) {
    return std::make_unique<Spooled>(raster, header);
}

} // namespace tzcups
