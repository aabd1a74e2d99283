/*
 * Runs the module calls on a real shared object, the probe, and on cut, damaged and renamed copies
 * of it, covering loading, freeing, lookup by name, exports, file names and resources. The fixture
 * resets the probe log before each test, since the tests compare its DllMain counts with exact
 * numbers. Loads are counted per module, so each successful LoadLibraryW or LoadLibraryA needs its
 * own FreeLibrary; a probe left loaded would give a later test no new attach. GetModuleHandleW
 * adds no reference, so its results are not freed.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <elf.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platformtest.h"
#include "probelog.h"
#include "tzwide.h"

namespace {

using platformtest::Wide;
using platformtest::WString;
namespace fs = std::filesystem;

class Modules : public ::testing::Test {
protected:
    void SetUp() override {
        ProbeLogReset();
        probe_ = Wide(platformtest::ProbePath());
    }
    WString probe_;
};

TEST_F(Modules, DllMainSeesTheFirstLoadAndTheLastFree) {
    HMODULE first = LoadLibraryW(probe_.c_str());
    ASSERT_NE(first, nullptr) << GetLastError();
    EXPECT_EQ(ProbeLogCount(DLL_PROCESS_ATTACH), 1u);
    EXPECT_EQ(ProbeLogLastModule(), first) << "DllMain gets the module handle";
    EXPECT_EQ(ProbeLogAttachStringLength(), 7) << "its own resources are there at attach";

    // Loading the same path again only adds a reference: the handle is the same and DllMain is not
    // called a second time.
    HMODULE second = LoadLibraryW(probe_.c_str());
    EXPECT_EQ(second, first);
    EXPECT_EQ(ProbeLogCount(DLL_PROCESS_ATTACH), 1u);

    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(ProbeLogCount(DLL_PROCESS_DETACH), 0u) << "one reference left";
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(ProbeLogCount(DLL_PROCESS_DETACH), 1u);

    SetLastError(0);
    // The variable still holds the old handle value, which must be recognised as stale rather than
    // used.
    EXPECT_FALSE(FreeLibrary(first)) << "already unloaded";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(Modules, ARefusedAttachFailsTheLoad) {
    ProbeLogRefuseAttach(TRUE);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(probe_.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_EQ(ProbeLogCount(DLL_PROCESS_ATTACH), 1u);
    EXPECT_EQ(ProbeLogCount(DLL_PROCESS_DETACH), 1u) << "refusing DllMain sees the detach";
    // A refused load must leave nothing registered, otherwise the module could still be found by
    // name after LoadLibraryW had reported failure.
    EXPECT_EQ(GetModuleHandleW(TZW("tzprobe.so")), nullptr);

    ProbeLogRefuseAttach(FALSE);
    HMODULE module = LoadLibraryW(probe_.c_str());
    EXPECT_NE(module, nullptr) << "a later load starts afresh";
    FreeLibrary(module);
}

TEST_F(Modules, ModulesWithoutDllMainLoad) {
    HMODULE log = LoadLibraryW(Wide(TZ_PROBE_LOG).c_str());
    ASSERT_NE(log, nullptr);
    EXPECT_NE(GetProcAddress(log, "ProbeLogReset"), nullptr);
    EXPECT_TRUE(FreeLibrary(log));
}

TEST_F(Modules, MissingModulesFailToLoad) {
    platformtest::ScratchDirectory scratch;
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the load below tries it.
    std::ofstream(scratch.File("text.so")) << "not a module";
    struct Case {
        const char* label;
        std::string path;
        DWORD error;
    };
    // A path that leads to no regular file gives ERROR_MOD_NOT_FOUND, while a file that exists but
    // holds no module gives ERROR_BAD_EXE_FORMAT.
    const Case cases[] = {
        {"no such file", scratch.File("missing.so"), ERROR_MOD_NOT_FOUND},
        {"empty name", "", ERROR_MOD_NOT_FOUND},
        {"a directory", scratch.Path().string(), ERROR_MOD_NOT_FOUND},
        {"not a module", scratch.File("text.so"), ERROR_BAD_EXE_FORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(Wide(c.path).c_str()), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    SetLastError(0);
    // Null is told apart from the empty name above: it is a bad parameter, not a module that could
    // not be found.
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// A cut file fails before it is mapped, where touching a page past its end would kill the
// process; one whose segments are whole loads, without what its lost sections held.
TEST_F(Modules, CutModulesFailToLoadUntilTheirSegmentsAreWhole) {
    std::ifstream probe(platformtest::ProbePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(probe)), {});
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // End of the program header table: with 10 entries of 56 bytes at offset 64 it is 64 + 560 =
    // 624, and a cut at 623 loses the last byte of the table. The cast makes the product 64 bits
    // wide.
    const uint64_t headersEnd = header.e_phoff + uint64_t{header.e_phnum} * header.e_phentsize;
    uint64_t segmentsEnd = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        // Copied out rather than read through a cast pointer, because the string's buffer
        // guarantees no alignment for an Elf64_Phdr.
        std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        // Takes the furthest end of all program headers, since the last entry in the table need
        // not be the one that reaches furthest into the file.
        segmentsEnd = std::max(segmentsEnd, segment.p_offset + segment.p_filesz);
    }
    // The last case depends on this: cutting at e_shoff removes the section header table but no
    // segment byte only if the segments end before it.
    ASSERT_LT(segmentsEnd, header.e_shoff) << "the section headers follow the segments";
    struct Case {
        const char* label;
        uint64_t length;
        bool loads;
    };
    const Case cases[] = {
        {"inside the file header", sizeof header / 2, false},
        {"inside the program headers", headersEnd - 1, false},
        {"one byte short of the last segment", segmentsEnd - 1, false},
        {"without section headers", header.e_shoff, true},
    };
    platformtest::ScratchDirectory scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string cut = scratch.File(std::string(c.label) + ".so");
        std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<long>(c.length));
        SetLastError(0);
        HMODULE module = LoadLibraryW(Wide(cut).c_str());
        EXPECT_EQ(module != nullptr, c.loads);
        if (module == nullptr) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
        } else {
            // Loading works from the program headers, but the resource is looked up through the
            // section headers, which this cut removed.
            EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(300), MAKEINTRESOURCEW(258)), nullptr);
            FreeLibrary(module);
        }
    }
}

// A bare name is looked for beside the executable, then in the current folder; the system's
// library path is not searched.
TEST_F(Modules, BareNamesAreFoundBesideTheExecutableThenInTheCurrentFolder) {
    platformtest::ScratchDirectory scratch;
    const fs::path executableFolder = fs::read_symlink("/proc/self/exe").parent_path();
    // The executable's folder is shared by all runs of this program, so the process id keeps two
    // runs at the same time from using one file name.
    const std::string beside = "tzprobe-beside-" + std::to_string(getpid());
    fs::copy_file(platformtest::ProbePath(), executableFolder / (beside + ".so"));
    fs::copy_file(platformtest::ProbePath(), scratch.Path() / "tzprobe-here.so");
    // The same name now exists in both folders, so the path reported for the loaded module shows
    // which folder was searched first.
    fs::copy_file(platformtest::ProbePath(), scratch.Path() / (beside + ".so"));
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process, so it is changed only for the loads below
    // and put back afterwards.
    fs::current_path(scratch.Path());
    struct Case {
        std::string name;
        fs::path file;
    };
    // Names without an extension get .so added. An empty path marks a name that must not be found:
    // libm.so.6 is a system library and lies in neither folder.
    const Case cases[] = {
        {beside, executableFolder / (beside + ".so")},
        {"tzprobe-here.so", scratch.Path() / "tzprobe-here.so"},
        {"tzprobe-here", scratch.Path() / "tzprobe-here.so"},
        {"libm.so.6", fs::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        HMODULE module = LoadLibraryW(Wide(c.name).c_str());
        if (c.file.empty()) {
            EXPECT_EQ(module, nullptr);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
            continue;
        }
        ASSERT_NE(module, nullptr);
        WCHAR path[512];
        GetModuleFileNameW(module, path, 512);
        EXPECT_EQ(platformtest::Utf8(path), c.file.string());
        std::string upper = c.file.filename().string();
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        // No file has the upper-case name, so on a case-sensitive file system this can only
        // succeed by matching the module already loaded. It also adds a second reference.
        EXPECT_EQ(LoadLibraryW(Wide(upper).c_str()), module)
            << "a loaded module is found by its file name without regard to case";
        // Two loads need two frees. The module has to be gone before the next case, because
        // tzprobe-here.so and tzprobe-here name the same file and the second should be searched
        // for afresh.
        FreeLibrary(module);
        FreeLibrary(module);
    }
    fs::current_path(previous);
    fs::remove(executableFolder / (beside + ".so"));
}

TEST_F(Modules, LoadsByAnsiPath) {
    HMODULE module = LoadLibraryA(platformtest::ProbePath().c_str());
    ASSERT_NE(module, nullptr);
    // Both spellings of the call lead to the same module, so this is a second reference and two
    // frees follow.
    EXPECT_EQ(LoadLibraryW(probe_.c_str()), module);
    FreeLibrary(module);
    FreeLibrary(module);
}

TEST_F(Modules, LoadsByUnicodePath) {
    platformtest::ScratchDirectory scratch;
    fs::path directory = scratch.Path() / "用紙";
    fs::create_directory(directory);
    fs::path copy = directory / "ﾌﾟﾛｰﾌﾞ.so";
    fs::copy_file(platformtest::ProbePath(), copy);
    WString path = Wide(copy.string());
    HMODULE module = LoadLibraryW(path.c_str());
    ASSERT_NE(module, nullptr);
    WCHAR name[512];
    DWORD length = GetModuleFileNameW(module, name, 512);
    // The string is built from the returned length, so the comparison also fails if that length
    // counted the terminator.
    EXPECT_EQ(WString(name, length), path);
    FreeLibrary(module);
}

TEST_F(Modules, ResolvesOnlyTheModulesOwnExports) {
    HMODULE module = LoadLibraryW(probe_.c_str());
    ASSERT_NE(module, nullptr);
    using Answer = int (*)();
    Answer answer = reinterpret_cast<Answer>(GetProcAddress(module, "ProbeAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);

    struct Case {
        const char* label;
        LPCSTR name;
    };
    // ProbeLogRecord is the telling case: dlsym on a module's handle also searches the libraries
    // it depends on, so a plain lookup would find it. An ordinal is a small number in place of a
    // pointer and must be recognised before it is read as text.
    const Case missing[] = {
        {"unknown name", "ProbeQuestion"},
        {"export of a library it links", "ProbeLogRecord"},
        {"platform function", "GlobalAlloc"},
        {"ordinal", MAKEINTRESOURCEA(15)},
        {"null", nullptr},
    };
    for (const Case& c : missing) {
        SCOPED_TRACE(c.label);
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(module, c.name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    FreeLibrary(module);
    SetLastError(0);
    // The name is one the module did export, so the different error code shows that the handle is
    // checked before the name.
    EXPECT_EQ(GetProcAddress(module, "ProbeAnswer"), nullptr) << "unloaded";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(Modules, FindsLoadedModulesByName) {
    HMODULE module = LoadLibraryW(probe_.c_str());
    ASSERT_NE(module, nullptr);
    struct Case {
        WString name;
        bool found;
    };
    // A name without an extension is completed with .so, while a trailing dot means that there is
    // none, so "tzprobe." does not match. A name with a folder is compared as a whole path: the
    // probe's full path is found and "/tzprobe.so" is not.
    const Case cases[] = {
        {TZW("tzprobe.so"), true},   {TZW("TZPROBE.SO"), true},
        {TZW("tzprobe"), true},      {probe_, true},
        {TZW("tzprobe."), false},    {TZW("tzprobe.dll"), false},
        {TZW("/tzprobe.so"), false}, {TZW("nothing.so"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platformtest::Utf8(c.name));
        SetLastError(0);
        HMODULE found = GetModuleHandleW(c.name.c_str());
        EXPECT_EQ(found, c.found ? module : nullptr);
        if (!c.found) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
        }
    }
    // Four lookups above succeeded, yet this single free unloads the module.
    FreeLibrary(module);
    EXPECT_EQ(GetModuleHandleW(TZW("tzprobe.so")), nullptr) << "takes no reference";
}

TEST_F(Modules, NullNamesTheExecutable) {
    HMODULE executable = GetModuleHandleW(nullptr);
    ASSERT_NE(executable, nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), executable);
    char expected[4096];
    ssize_t length = readlink("/proc/self/exe", expected, sizeof expected);
    ASSERT_GT(length, 0);
    WCHAR path[4096];
    DWORD got = GetModuleFileNameW(nullptr, path, 4096);
    // readlink writes no terminator, so the string has to be built with the returned length.
    EXPECT_EQ(WString(path, got), Wide(std::string(expected, size_t(length))));
    // The dot keeps .so from being added to the executable's name, which would then match nothing.
    std::string bare = fs::path(std::string(expected, size_t(length))).filename().string() + ".";
    EXPECT_EQ(GetModuleHandleW(Wide(bare).c_str()), executable) << "a trailing dot: no extension";
    EXPECT_TRUE(FreeLibrary(executable)) << "the executable stays";
    // The handle must still work after FreeLibrary, which reports success for the executable
    // without unloading it.
    EXPECT_EQ(GetModuleFileNameW(executable, path, 4096), got);
}

TEST_F(Modules, FileNameFollowsTheBufferRules) {
    HMODULE module = LoadLibraryW(probe_.c_str());
    ASSERT_NE(module, nullptr);
    const DWORD length = static_cast<DWORD>(probe_.size());
    struct Case {
        const char* label;
        DWORD capacity;
        DWORD result;
        DWORD error;
        WString text;
    };
    // For a path of 20 units, capacity 21 returns 20 and no error. Capacity 20 also returns 20,
    // but stores 19 units and a terminator and sets ERROR_INSUFFICIENT_BUFFER. A result equal to
    // the capacity therefore means that the text was cut.
    const Case cases[] = {
        {"room to spare", length + 5, length, 0, probe_},
        {"exact fit", length + 1, length, 0, probe_},
        {"one short", length, length, ERROR_INSUFFICIENT_BUFFER, probe_.substr(0, length - 1)},
        {"one unit", 1, 1, ERROR_INSUFFICIENT_BUFFER, WString()},
        {"none", 0, 0, ERROR_INSUFFICIENT_BUFFER, WString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Filling with '#' makes a missing terminator visible, because the text read back would
        // then run on into the filler.
        WString buffer(length + 8, WCHAR('#'));
        SetLastError(0);
        EXPECT_EQ(GetModuleFileNameW(module, buffer.data(), c.capacity), c.result);
        EXPECT_EQ(GetLastError(), c.error);
        // With capacity 0 not even a terminator may be written, so there is no text to compare.
        if (c.capacity > 0) {
            EXPECT_EQ(WString(buffer.c_str()), c.text) << "always terminated";
        }
    }
    FreeLibrary(module);
    SetLastError(0);
    WCHAR buffer[8];
    EXPECT_EQ(GetModuleFileNameW(module, buffer, 8), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(Modules, DisablingThreadCallsChecksTheHandle) {
    HMODULE module = LoadLibraryW(probe_.c_str());
    EXPECT_TRUE(DisableThreadLibraryCalls(module));
    FreeLibrary(module);
    // The handle was accepted while the module was loaded and must be refused once its last
    // reference is gone.
    EXPECT_FALSE(DisableThreadLibraryCalls(module));
}

// The loader needs no section headers, so a module whose headers are damaged still loads;
// only its resources are gone.
TEST_F(Modules, DamagedSectionHeadersLeaveTheModuleWithoutResources) {
    platformtest::ScratchDirectory scratch;
    fs::path copy = scratch.Path() / "damaged.so";
    fs::copy_file(platformtest::ProbePath(), copy);
    {
        // The inner block closes the stream, and so writes the change to the file, before the
        // module is loaded.
        std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
        Elf64_Ehdr header;
        file.read(reinterpret_cast<char*>(&header), sizeof header);
        // Only the offset of the section header table changes, to 4096 bytes past the end of the
        // file. Following it without checking it against the file size would read outside the
        // file.
        header.e_shoff = fs::file_size(copy) + 4096;
        // Goes back to the start, so that the changed header replaces the old one and not the
        // bytes after it.
        file.seekp(0);
        file.write(reinterpret_cast<const char*>(&header), sizeof header);
    }
    HMODULE module = LoadLibraryW(Wide(copy.string()).c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "ProbeAnswer"), nullptr);
    // The intact probe reports 7 here. Attach still runs and succeeds, so a missing resource does
    // not make the load fail.
    EXPECT_EQ(ProbeLogAttachStringLength(), 0) << "DllMain found no string";
    SetLastError(0);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(300), MAKEINTRESOURCEW(258)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    FreeLibrary(module);
}

} // namespace
