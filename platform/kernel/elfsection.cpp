/*
 * Reads and checks 64-bit little-endian ELF files through a ByteSource, held in memory or open as
 * a file. ReadElfSection goes from the file header to the section headers, the name table and the
 * first section with the wanted name, while IsWholeElfLibrary follows the program headers. Offsets
 * and sizes taken from the file are checked against its size before the bytes there are read.
 */
#include "elfsection.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace tzplatform {
namespace {

static_assert(std::endian::native == std::endian::little, "headers are read in place");

// Subtracting avoids a sum that could wrap around. With size 100, offset 90 and count 20 the room
// is 10, so the range is refused; offset 100 with count 0 passes.
bool Within(uint64_t offset, uint64_t count, uint64_t size) {
    return offset <= size && count <= size - offset;
}

// T has to be a plain record, as the file's bytes are copied straight over it.
template <typename T>
bool ReadRecord(const ByteSource& file, uint64_t offset, T& record) {
    return file.Read(offset, &record, sizeof record);
}

bool IsElf64LittleEndian(const Elf64_Ehdr& header) {
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB;
}

std::optional<std::vector<BYTE>> ReadContents(const ByteSource& file, const Elf64_Shdr& section) {
    // The range is checked before the vector is made, so a damaged sh_size cannot ask for more
    // memory than the file has bytes. SHT_NOBITS sections occupy no space in the file.
    if (section.sh_type == SHT_NOBITS || !Within(section.sh_offset, section.sh_size, file.Size())) {
        return std::nullopt;
    }
    std::vector<BYTE> contents(section.sh_size);
    if (!file.Read(section.sh_offset, contents.data(), contents.size())) {
        return std::nullopt;
    }
    return contents;
}

// The section's name from the name table, empty when it does not lie inside the table.
std::string_view NameOf(const Elf64_Shdr& section, const std::vector<BYTE>& names) {
    if (section.sh_name >= names.size()) {
        return {};
    }
    const char* first = reinterpret_cast<const char*>(names.data()) + section.sh_name;
    size_t room = names.size() - section.sh_name;
    size_t length = strnlen(first, room);
    // A length equal to the room means that no terminator was found inside the table.
    return length == room ? std::string_view() : std::string_view(first, length);
}

} // namespace

bool MemorySource::Read(uint64_t offset, void* target, size_t count) const {
    if (!Within(offset, count, bytes_.size())) {
        return false;
    }
    // An empty section has no buffer to copy into.
    if (count > 0) {
        std::memcpy(target, bytes_.data() + offset, count);
    }
    return true;
}

FileSource::FileSource(const char* path) {
    descriptor_ = open(path, O_RDONLY | O_CLOEXEC);
    struct stat status;
    // For anything but a regular file the size stays 0, which makes Read refuse every count above
    // 0.
    if (descriptor_ >= 0 && fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode)) {
        size_ = static_cast<uint64_t>(status.st_size);
    }
}

FileSource::~FileSource() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

bool FileSource::Read(uint64_t offset, void* target, size_t count) const {
    if (!Within(offset, count, size_)) {
        return false;
    }
    BYTE* out = static_cast<BYTE*>(target);
    while (count > 0) {
        // pread may deliver less than asked, so the loop goes on from where it stopped. A result
        // of 0 means the file has become shorter since it was opened.
        ssize_t got = pread(descriptor_, out, count, static_cast<off_t>(offset));
        if (got <= 0) {
            return false;
        }
        out += got;
        offset += static_cast<uint64_t>(got);
        count -= static_cast<size_t>(got);
    }
    return true;
}

std::optional<std::vector<BYTE>> ReadElfSection(const ByteSource& file, std::string_view name) {
    Elf64_Ehdr header;
    if (!ReadRecord(file, 0, header) || !IsElf64LittleEndian(header) ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 ||
        header.e_shstrndx >= header.e_shnum ||
        !Within(header.e_shoff, uint64_t(header.e_shnum) * sizeof(Elf64_Shdr), file.Size())) {
        return std::nullopt;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!file.Read(header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) {
        return std::nullopt;
    }
    std::optional<std::vector<BYTE>> names = ReadContents(file, sections[header.e_shstrndx]);
    if (!names) {
        return std::nullopt;
    }
    for (const Elf64_Shdr& section : sections) {
        if (NameOf(section, *names) == name) {
            // The first match decides, even when its contents cannot be read.
            return ReadContents(file, section);
        }
    }
    return std::nullopt;
}

bool IsWholeElfLibrary(const ByteSource& file) {
    Elf64_Ehdr header;
    if (!ReadRecord(file, 0, header) || !IsElf64LittleEndian(header) || header.e_type != ET_DYN ||
        header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0) {
        return false;
    }
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!file.Read(header.e_phoff, segments.data(), segments.size() * sizeof(Elf64_Phdr))) {
        return false;
    }
    const auto inside = [&](const Elf64_Phdr& segment) {
        // A loaded segment may be larger in memory than in the file, but not the reverse: 0x300
        // bytes in the file for 0x200 in memory is refused.
        const bool loadFits = segment.p_type != PT_LOAD || segment.p_filesz <= segment.p_memsz;
        return loadFits && Within(segment.p_offset, segment.p_filesz, file.Size());
    };
    return std::all_of(segments.begin(), segments.end(), inside);
}

} // namespace tzplatform
