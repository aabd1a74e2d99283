/*
 * Walks an enhanced metafile held in memory and turns its records into sink calls. The constructor
 * checks and decodes the header, so a Reader that exists has a valid one. Next then handles one
 * record per call: the first hands over the header, later ones find the row for the record's type
 * and run its handler, or count the type as skipped. The file's bytes are viewed, not copied, so
 * they must outlive the Reader. Bad input is reported by throwing EmfError.
 */
#include "tzemf/reader.h"

#include "record_table.h"

#include <algorithm>

namespace tzemf {
namespace {

constexpr std::size_t kRecordHead = 8; // type and size
constexpr uint32_t kHeaderSize = 88;
constexpr uint32_t kHeaderWithPixelFormat = 100;
constexpr uint32_t kHeaderWithMicrometres = 108;
constexpr uint32_t kSignature = 0x464D4520; // " EMF"

} // namespace

struct Reader::Scratch : tzemf::Scratch {};

Reader::Reader(std::span<const uint8_t> file) : file_(file), scratch_(std::make_unique<Scratch>()) {
    auto fail = [&](uint32_t type, const std::string& problem) -> void {
        throw EmfError(1, type, 0, problem);
    };
    if (file.size() < kRecordHead) {
        fail(0,
             "the file of " + std::to_string(file.size()) + " bytes is not an enhanced metafile");
    }
    const uint32_t type = Le32(file.data());
    const uint32_t size = Le32(file.data() + 4);
    if (type != kHeader) {
        fail(0, "not an enhanced metafile: the file starts with a record of type " +
                    std::to_string(type));
    }
    // This must come before first(size) below, which may not reach past the span. The 88 bytes
    // cover the fixed fields, the last of which ends at byte 87.
    if (size < kHeaderSize || size % 4 != 0 || size > file.size()) {
        fail(type, "a header of " + std::to_string(size) + " bytes in a file of " +
                       std::to_string(file.size()));
    }
    const RecordBytes r(file.first(size), 1, type, 0);
    if (r.U32(40) != kSignature) {
        fail(type, "the header's signature is not \" EMF\"");
    }
    header_.bounds = r.RectAt(8);
    header_.frame = r.RectAt(24);
    header_.bytes = r.U32(48);
    header_.records = r.U32(52);
    // The handle count is the low 16 bits; the upper half of this word is a separate field.
    header_.handles = static_cast<uint16_t>(r.U32(56));
    header_.device = r.SizeAt(72);
    header_.millimetres = r.SizeAt(80);
    // The header's extensions end where its description or pixel format begins.
    uint32_t fields = size;
    if (r.U32(60) != 0) {
        fields = std::min(fields, r.U32(64));
    }
    if (fields >= kHeaderWithPixelFormat && r.U32(88) != 0) {
        fields = std::min(fields, r.U32(92));
    }
    // With a 108-byte header whose description starts at byte 100, fields is 100, so the bytes
    // there are not misread as micrometres.
    if (fields >= kHeaderWithMicrometres) {
        header_.micrometres = r.SizeAt(100);
    }
    if (header_.bytes > file.size()) {
        fail(type, "the file is cut short: its header gives " + std::to_string(header_.bytes) +
                       " bytes, the file has " + std::to_string(file.size()));
    }
}

// Defined here, where Scratch is complete, as unique_ptr needs in order to delete it.
Reader::~Reader() = default;

bool Reader::Next(Sink& sink) {
    if (record_ == 0) {
        sink.OnHeader(header_);
        record_ = 1;
        offset_ = Le32(file_.data() + 4);
        return true;
    }
    if (ended_) {
        return false;
    }
    const uint32_t number = record_ + 1;
    // offset_ cannot exceed the file's size, because a record's size is checked before it is
    // added, so the subtraction does not wrap.
    if (file_.size() - offset_ < kRecordHead) {
        throw EmfError(number, 0, offset_, "the file ends without an EOF record");
    }
    const uint32_t type = Le32(file_.data() + offset_);
    const uint32_t size = Le32(file_.data() + offset_ + 4);
    if (size < kRecordHead || size % 4 != 0) {
        throw EmfError(number, type, offset_,
                       "a record size of " + std::to_string(size) +
                           " bytes is not a multiple of 4 of at least 8");
    }
    if (size > file_.size() - offset_) {
        throw EmfError(number, type, offset_,
                       "the record of " + std::to_string(size) +
                           " bytes runs past the end of the file");
    }
    const RecordKind* kind = FindRecord(type);
    if (kind == nullptr || kind->handler == nullptr) {
        Skip(type);
    } else if (size < kind->minSize) {
        throw EmfError(number, type, offset_,
                       "a record of " + std::to_string(size) + " bytes, shorter than its " +
                           std::to_string(kind->minSize));
    } else {
        kind->handler(RecordBytes(file_.subspan(offset_, size), number, type, offset_), sink,
                      *scratch_);
    }
    // State moves on only after the handler returns, so a throw leaves the position on the same
    // record. The EOF record itself returns true; the call after it returns false.
    ended_ = type == kEof;
    record_ = number;
    offset_ += size;
    return true;
}

void Reader::Skip(uint32_t type) {
    auto it = std::find_if(skipped_.begin(), skipped_.end(),
                           [&](const Skipped& s) { return s.type == type; });
    if (it == skipped_.end()) {
        skipped_.push_back({type, 0});
        it = skipped_.end() - 1;
    }
    ++it->count;
}

} // namespace tzemf
