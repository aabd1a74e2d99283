// Reading ELF files: whether the loader can map one whole, and one section, where the native
// lane keeps a module's compiled resources.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tzplatform {

// Bytes of a file; reads outside it fail.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    virtual bool Read(uint64_t offset, void* target, size_t count) const = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const BYTE> bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    bool Read(uint64_t offset, void* target, size_t count) const override;

private:
    std::span<const BYTE> bytes_;
};

// A regular file opened for reading; Size() is 0 when it cannot be opened.
class FileSource : public ByteSource {
public:
    explicit FileSource(const char* path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, void* target, size_t count) const override;

private:
    int descriptor_ = -1;
    uint64_t size_ = 0;
};

// The contents of the named section of a 64-bit little-endian ELF file. Nothing when the file
// is no such file, has no section of that name, or any of its headers points outside it.
std::optional<std::vector<BYTE>> ReadElfSection(const ByteSource& file, std::string_view name);

// Whether the file is a 64-bit little-endian ELF shared object whose program headers and every
// segment they describe lie inside it: what mapping it reads, so that a cut or damaged file
// fails before it is mapped rather than faulting when a page past its end is touched.
bool IsWholeElfLibrary(const ByteSource& file);

} // namespace tzplatform
