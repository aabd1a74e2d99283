/*
 * Tests how ReadElfSection finds a section by name and returns its contents. Image builds a small
 * valid 64-bit little-endian file in memory; a test then damages one field or cuts the bytes, and
 * Read asks for .tzres. The result is either the exact contents or no value at all, and an empty
 * section counts as contents. Damaged offsets and sizes matter most here, because the reader has
 * to check them against the file size before it uses them.
 */
#include "elfsection.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <string>

namespace {

using tzplatform::MemorySource;
using tzplatform::ReadElfSection;
using Bytes = std::vector<BYTE>;

// A small ELF file: header, the contents of .tzres and the name table, then the section
// headers (null, .tzres, .shstrtab).
struct Image {
    Bytes bytes;

    // Section names are offsets into this table: 0 is the empty name, .tzres starts at 1 and
    // .shstrtab at 8. sizeof includes the NUL that ends the last name.
    static constexpr char kNames[] = "\0.tzres\0.shstrtab";
    static constexpr size_t kContentsAt = sizeof(Elf64_Ehdr);
    static constexpr size_t kResourceSection = 1;
    static constexpr size_t kNameSection = 2;

    explicit Image(const std::string& contents) {
        size_t namesAt = kContentsAt + contents.size();
        // Rounds up to a multiple of 8 so that the section headers are aligned. For 14 bytes of
        // contents the names start at 64 + 14 = 78 and end at 96, which is already aligned; for 1
        // byte they end at 83 and the table moves to 88.
        size_t tableAt = (namesAt + sizeof kNames + 7) & ~size_t(7);
        bytes.resize(tableAt + 3 * sizeof(Elf64_Shdr));
        Elf64_Ehdr header{};
        std::memcpy(header.e_ident, ELFMAG, SELFMAG);
        header.e_ident[EI_CLASS] = ELFCLASS64;
        header.e_ident[EI_DATA] = ELFDATA2LSB;
        header.e_type = ET_DYN;
        header.e_shoff = tableAt;
        header.e_shentsize = sizeof(Elf64_Shdr);
        header.e_shnum = 3;
        header.e_shstrndx = kNameSection;
        // Must come before the first use of Section, which finds the table through e_shoff in the
        // stored header.
        Header() = header;
        std::memcpy(bytes.data() + kContentsAt, contents.data(), contents.size());
        std::memcpy(bytes.data() + namesAt, kNames, sizeof kNames);
        Section(kResourceSection) = {
            1, SHT_PROGBITS, SHF_ALLOC, 0, kContentsAt, contents.size(), 0, 0, 1, 0};
        Section(kNameSection) = {8, SHT_STRTAB, 0, 0, namesAt, sizeof kNames, 0, 0, 1, 0};
    }

    Elf64_Ehdr& Header() { return *reinterpret_cast<Elf64_Ehdr*>(bytes.data()); }
    Elf64_Shdr& Section(size_t index) {
        return reinterpret_cast<Elf64_Shdr*>(bytes.data() + Header().e_shoff)[index];
    }
};

std::optional<Bytes> Read(const Bytes& bytes) {
    return ReadElfSection(MemorySource(bytes), ".tzres");
}

TEST(ElfSection, ReadsTheNamedSection) {
    Image image("resource bytes");
    std::optional<Bytes> contents = Read(image.bytes);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(std::string(contents->begin(), contents->end()), "resource bytes");
    EXPECT_FALSE(ReadElfSection(MemorySource(image.bytes), ".other").has_value());
    // A prefix of an existing name must not match.
    EXPECT_FALSE(ReadElfSection(MemorySource(image.bytes), ".tzre").has_value());

    const std::optional<Bytes> empty = Read(Image("").bytes);
    ASSERT_TRUE(empty.has_value()) << "an empty section is read as empty";
    EXPECT_TRUE(empty->empty());
}

TEST(ElfSection, RefusesDamagedFiles) {
    struct Case {
        const char* label;
        void (*damage)(Image&);
    };
    // Each case breaks one thing in a valid file. The wrapping offsets are chosen so that offset
    // plus size overflows to a small number: 2^64 - 3 plus 14 bytes gives 11, which a plain
    // comparison with the file size would accept.
    const Case cases[] = {
        {"not ELF", [](Image& i) { i.Header().e_ident[EI_MAG1] = 'X'; }},
        {"32-bit", [](Image& i) { i.Header().e_ident[EI_CLASS] = ELFCLASS32; }},
        {"big-endian", [](Image& i) { i.Header().e_ident[EI_DATA] = ELFDATA2MSB; }},
        {"odd header size", [](Image& i) { i.Header().e_shentsize = 32; }},
        {"no sections", [](Image& i) { i.Header().e_shnum = 0; }},
        {"name table index out of range", [](Image& i) { i.Header().e_shstrndx = 3; }},
        {"extended name table index", [](Image& i) { i.Header().e_shstrndx = SHN_XINDEX; }},
        {"section table beyond the file", [](Image& i) { i.Header().e_shoff += 8; }},
        {"section table offset wraps", [](Image& i) { i.Header().e_shoff = ~uint64_t(0) - 16; }},
        {"more sections than the file holds", [](Image& i) { i.Header().e_shnum = 0xffff; }},
        {"name table beyond the file",
         [](Image& i) { i.Section(Image::kNameSection).sh_offset = i.bytes.size(); }},
        {"name table without contents",
         [](Image& i) { i.Section(Image::kNameSection).sh_type = SHT_NOBITS; }},
        {"name outside the name table",
         [](Image& i) { i.Section(Image::kResourceSection).sh_name = 4096; }},
        {"name not terminated",
         [](Image& i) {
             Elf64_Shdr& names = i.Section(Image::kNameSection);
             // Bytes 0 to 6 end right after .tzres, so its NUL falls outside the table.
             names.sh_size = 7;
         }},
        {"contents beyond the file",
         [](Image& i) { i.Section(Image::kResourceSection).sh_size = i.bytes.size(); }},
        {"contents offset wraps",
         [](Image& i) { i.Section(Image::kResourceSection).sh_offset = ~uint64_t(0) - 2; }},
        {"contents not in the file",
         [](Image& i) { i.Section(Image::kResourceSection).sh_type = SHT_NOBITS; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Image image("resource bytes");
        c.damage(image);
        EXPECT_FALSE(Read(image.bytes).has_value());
    }
}

TEST(ElfSection, RefusesShortAndMissingFiles) {
    Image image("x");
    // Nothing, part of the header, the header without its section table, and a table whose last
    // entry lacks one byte.
    for (size_t size : {size_t(0), size_t(10), sizeof(Elf64_Ehdr), image.bytes.size() - 1}) {
        SCOPED_TRACE(size);
        Bytes cut(image.bytes.begin(), image.bytes.begin() + size);
        EXPECT_FALSE(Read(cut).has_value());
    }
    tzplatform::FileSource missing("/nonexistent/module.so");
    // A file that cannot be opened shows up as a source of size 0, not as an error of its own.
    EXPECT_EQ(missing.Size(), 0u);
    EXPECT_FALSE(ReadElfSection(missing, ".tzres").has_value());
}

} // namespace
