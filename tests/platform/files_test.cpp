/*
 * Exercises the Windows file calls, from CreateFileW to MoveFileExW, on real files in a scratch
 * directory. The fixture's Open uses the call under test, while Put and Contents go through
 * standard streams, so the effect on the disk is judged independently. Many tests run a table of
 * cases and compare the result together with the last error, which is set to a known value
 * beforehand. In the tables for the file pointer and for deleting, a case starts from what the one
 * before it left, so their order matters.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platformtest.h"

namespace {

using platformtest::Wide;
namespace fs = std::filesystem;

class Files : public ::testing::Test {
protected:
    HANDLE Open(const std::string& name, DWORD access, DWORD disposition) {
        return CreateFileW(Wide(scratch_.File(name)).c_str(), access, FILE_SHARE_READ, nullptr,
                           disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    void Put(const std::string& name, const std::string& contents) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test opens it. An existing file is replaced.
        std::ofstream(scratch_.File(name), std::ios::binary) << contents;
    }
    std::string Contents(const std::string& name) {
        std::ifstream file(scratch_.File(name), std::ios::binary);
        std::stringstream out;
        out << file.rdbuf();
        return out.str();
    }
    platformtest::ScratchDirectory scratch_;
};

TEST_F(Files, DispositionsCreateOpenAndTruncate) {
    struct Case {
        const char* label;
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;
        std::string after;
    };
    // Two successes still report ERROR_ALREADY_EXISTS: create always and open always on an
    // existing file. That is how a caller learns that the file was there before. The last column
    // is what the file holds afterwards, so old shows that a refused call left it alone.
    const Case cases[] = {
        {"create new", CREATE_NEW, false, true, NO_ERROR, ""},
        {"create new over a file", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {"create always", CREATE_ALWAYS, false, true, NO_ERROR, ""},
        {"create always over a file", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {"open existing", OPEN_EXISTING, true, true, NO_ERROR, "old"},
        {"open missing", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, ""},
        {"open always, new", OPEN_ALWAYS, false, true, NO_ERROR, ""},
        {"open always, existing", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {"truncate existing", TRUNCATE_EXISTING, true, true, NO_ERROR, ""},
        {"truncate missing", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, ""},
        {"unknown disposition", 9, true, false, ERROR_INVALID_PARAMETER, "old"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new name for each case keeps the files of earlier cases out of the way.
        std::string name = "file" + std::to_string(++serial);
        if (c.exists) {
            Put(name, "old");
        }
        // A value no case expects, so a successful open has to set the last error to NO_ERROR
        // itself.
        SetLastError(0xdeadbeef);
        HANDLE file = Open(name, GENERIC_READ | GENERIC_WRITE, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        if (file != INVALID_HANDLE_VALUE) {
            // Failure is INVALID_HANDLE_VALUE, so a null handle would pass for an open file.
            EXPECT_NE(file, nullptr);
            EXPECT_TRUE(CloseHandle(file));
        }
        // A refused call must neither create a file nor remove one.
        EXPECT_EQ(fs::exists(scratch_.File(name)), c.exists || c.opens);
        if (fs::exists(scratch_.File(name))) {
            EXPECT_EQ(Contents(name), c.after);
        }
    }
}

TEST_F(Files, OpenFailuresSayWhy) {
    fs::create_directory(scratch_.Path() / "folder");
    struct Case {
        const char* label;
        std::string name;
        DWORD access;
        DWORD disposition;
        DWORD error;
    };
    // folder/x does not exist, yet the expected error is the invalid parameter: the missing write
    // access is reported ahead of the missing file.
    const Case cases[] = {
        {"missing directory", "nowhere/file", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {"a directory", "folder", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"truncating without write access", "folder/x", GENERIC_READ, TRUNCATE_EXISTING,
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetLastError(0);
        EXPECT_EQ(Open(c.name, c.access, c.disposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    SetLastError(0);
    EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(Files, WritesAndReadsBack) {
    // The length is given because the data contains a NUL, at which a plain literal would stop: 8
    // bytes up to the NUL and 4 for tail.
    const std::string data("KPF\x1c\x04\x2c\x01\0tail", 12);
    HANDLE file = Open("用紙.KPF", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, data.data(), DWORD(data.size()), &written, nullptr));
    EXPECT_EQ(written, data.size());
    CloseHandle(file);
    EXPECT_EQ(Contents("用紙.KPF"), data) << "the name is UTF-8 on disk";

    file = Open("用紙.KPF", GENERIC_READ, OPEN_EXISTING);
    char buffer[32] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, buffer, 4, &read, nullptr));
    EXPECT_EQ(read, 4u);
    EXPECT_TRUE(ReadFile(file, buffer + 4, 32, &read, nullptr));
    EXPECT_EQ(read, 8u) << "short at the end of the file";
    EXPECT_EQ(std::string(buffer, 12), data);
    // A read at the end succeeds with a count of 0, so a reading loop has to stop on the count and
    // not on the return value.
    EXPECT_TRUE(ReadFile(file, buffer, 4, &read, nullptr));
    EXPECT_EQ(read, 0u) << "the end is no error";
    CloseHandle(file);
}

TEST_F(Files, AccessIsChecked) {
    Put("data", "abc");
    HANDLE reader = Open("data", GENERIC_READ, OPEN_EXISTING);
    // The 99 must be overwritten with 0 even though the write is refused, so a caller never sees a
    // stale count.
    DWORD count = 99;
    SetLastError(0);
    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(count, 0u);
    CloseHandle(reader);
    HANDLE writer = Open("data", GENERIC_WRITE, OPEN_EXISTING);
    char buffer[4];
    SetLastError(0);
    EXPECT_FALSE(ReadFile(writer, buffer, 4, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(writer);
}

TEST_F(Files, AFullDiskFailsTheWrite) {
    // On Linux this device can be opened for writing but answers each write as if no space were
    // left.
    HANDLE full = CreateFileW(Wide("/dev/full").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(full, INVALID_HANDLE_VALUE);
    DWORD written = 99;
    SetLastError(0);
    EXPECT_FALSE(WriteFile(full, "abc", 3, &written, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(written, 0u);
    CloseHandle(full);
}

TEST_F(Files, MovesTheFilePointer) {
    Put("data", "0123456789");
    HANDLE file = Open("data", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    struct Case {
        const char* label;
        LONG distance;
        DWORD method;
        DWORD position;
        DWORD error;
    };
    // The position carries over from case to case in this 10-byte file: 4, then 4 + 2 = 6, then 6
    // - 5 = 1. The refused seek leaves it at 1, and from the end 10 - 3 = 7 and 10 + 5 = 15.
    // Seeking past the end is allowed.
    const Case cases[] = {
        {"from the start", 4, FILE_BEGIN, 4, NO_ERROR},
        {"forward", 2, FILE_CURRENT, 6, NO_ERROR},
        {"back", -5, FILE_CURRENT, 1, NO_ERROR},
        {"before the start", -2, FILE_CURRENT, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK},
        {"from the end", -3, FILE_END, 7, NO_ERROR},
        {"past the end", 5, FILE_END, 15, NO_ERROR},
        {"unknown method", 0, 3, INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A successful seek has to reset the last error, because its result alone can look like a
        // failure, as the 64-bit test shows.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(SetFilePointer(file, c.distance, nullptr, c.method), c.position);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // A distance of 0 from the current position moves nothing and just reports where the pointer
    // is.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 15u) << "failures do not move";
    char digit = 0;
    SetFilePointer(file, 7, nullptr, FILE_BEGIN);
    DWORD read = 0;
    ReadFile(file, &digit, 1, &read, nullptr);
    EXPECT_EQ(digit, '7');
    CloseHandle(file);
}

TEST_F(Files, SixtyFourBitPositions) {
    HANDLE file = Open("sparse", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    LONG high = 0;
    SetLastError(0xdeadbeef);
    // With a high part given, the low part counts as unsigned, so this is position 4294967295 and
    // not -1. The returned value equals INVALID_SET_FILE_POINTER, and only the last error tells
    // the two apart.
    EXPECT_EQ(SetFilePointer(file, LONG(0xffffffff), &high, FILE_BEGIN), 0xffffffffu);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "a position, not a failure";
    EXPECT_EQ(high, 0);
    DWORD written = 0;
    // One byte at 0xffffffff makes the file 0x100000000 bytes long, which is a high part of 1 and
    // a low part of 0.
    ASSERT_TRUE(WriteFile(file, "z", 1, &written, nullptr));
    DWORD sizeHigh = 0;
    EXPECT_EQ(GetFileSize(file, &sizeHigh), 0u);
    EXPECT_EQ(sizeHigh, 1u);
    high = 1;
    // Low bits 0xffffffff with high part 1 form the position 0x1ffffffff; the high part comes back
    // through the same variable.
    EXPECT_EQ(SetFilePointer(file, -1, &high, FILE_BEGIN), 0xffffffffu) << "high and low combine";
    EXPECT_EQ(high, 1);
    SetLastError(0);
    // The end, 0x100000000, does not fit into the 32-bit result, so without a place for the high
    // part the call fails.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER)
        << "beyond 32 bits without a high part";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(file);
}

TEST_F(Files, ReportsTheSize) {
    Put("data", "0123456789");
    HANDLE file = Open("data", GENERIC_READ, OPEN_EXISTING);
    // Starts at 99 to show that the high part is written even when it is 0.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(GetFileSize(file, nullptr), 10u);
    CloseHandle(file);
}

TEST_F(Files, ClosedAndForeignHandlesAreInvalid) {
    HANDLE file = Open("data", GENERIC_WRITE, CREATE_ALWAYS);
    EXPECT_TRUE(CloseHandle(file));
    int local = 0;
    // A handle that was valid until it was closed, the failure value of CreateFileW, null, and an
    // address that was never a handle. All four must be refused by each call that takes a handle.
    const HANDLE invalid[] = {file, INVALID_HANDLE_VALUE, nullptr, &local};
    for (HANDLE handle : invalid) {
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(handle));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        DWORD count = 0;
        char buffer[1];
        EXPECT_FALSE(ReadFile(handle, buffer, 1, &count, nullptr));
        EXPECT_FALSE(WriteFile(handle, buffer, 1, &count, nullptr));
        EXPECT_EQ(SetFilePointer(handle, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
        EXPECT_EQ(GetFileSize(handle, nullptr), INVALID_FILE_SIZE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

TEST_F(Files, DeletesFiles) {
    Put("data", "x");
    fs::create_directory(scratch_.File("folder"));
    struct Case {
        const char* name;
        BOOL deleted;
        DWORD error;
    };
    // The first case removes data, and the second relies on that to find it missing. A missing
    // file and a missing folder on the way to it give different errors.
    const Case cases[] = {
        {"data", TRUE, NO_ERROR},
        {"data", FALSE, ERROR_FILE_NOT_FOUND},
        {"missing/data", FALSE, ERROR_PATH_NOT_FOUND},
        {"folder", FALSE, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(NO_ERROR);
        EXPECT_EQ(DeleteFileW(Wide(scratch_.File(c.name)).c_str()), c.deleted);
        // The last error is compared only after a failure; the test demands nothing of it after a
        // successful delete.
        if (!c.deleted) {
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
    EXPECT_TRUE(fs::is_directory(scratch_.File("folder")));
    EXPECT_FALSE(DeleteFileW(nullptr));
}

TEST_F(Files, MovesFilesAndReplacesOnlyWhenAsked) {
    struct Case {
        const char* label;
        const char* to;
        DWORD flags;
        BOOL moved;
        DWORD error;
    };
    const Case cases[] = {
        {"to a new name", "new", 0, TRUE, NO_ERROR},
        {"onto a file", "old", 0, FALSE, ERROR_ALREADY_EXISTS},
        {"replacing a file", "old", MOVEFILE_REPLACE_EXISTING, TRUE, NO_ERROR},
        {"into a missing folder", "missing/new", MOVEFILE_REPLACE_EXISTING, FALSE,
         ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both files are written anew for each case, since a successful move takes source away and
        // may replace old.
        Put("source", "moved");
        Put("old", "old");
        // The first case leaves new behind. Removing a file that is not there is no error for this
        // function.
        fs::remove(scratch_.File("new"));
        EXPECT_EQ(MoveFileExW(Wide(scratch_.File("source")).c_str(),
                              Wide(scratch_.File(c.to)).c_str(), c.flags),
                  c.moved);
        if (c.moved) {
            EXPECT_EQ(Contents(c.to), "moved");
            EXPECT_FALSE(fs::exists(scratch_.File("source")));
        } else {
            // A refused move must leave both the source and the existing target as they were.
            EXPECT_EQ(GetLastError(), c.error);
            EXPECT_EQ(Contents("source"), "moved");
            EXPECT_EQ(Contents("old"), "old");
        }
    }
    SetLastError(NO_ERROR);
    // The source was never created, so this is the missing file error and not the missing path
    // error of the last case.
    EXPECT_FALSE(
        MoveFileExW(Wide(scratch_.File("nothing")).c_str(), Wide(scratch_.File("new")).c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

} // namespace
