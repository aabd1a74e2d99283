// The common file dialogs without a display: what the caller's record shows the user, the
// test's answers checked as a shown dialog checks them, and the record filled on return.
#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>
#include <tzplatform/dialog_control.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tzuser {
namespace {

// Pairs of label and pattern, each ended by a zero. The list itself ends at an empty string, which
// the literal's own terminator supplies after the last written zero.
constexpr WCHAR kFilter[] = u"Parameter Files(*.KPF)\0*.KPF\0All Files(*.*)\0*.*\0";

// Widens byte by byte, which gives the right text only for ASCII paths. The temporary folder's
// path must therefore be plain ASCII too.
Text TextOf(const std::filesystem::path& path) {
    std::string narrow = path.string();
    return Text(narrow.begin(), narrow.end());
}

class FileDialogs : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running side by side out of each other's
        // folder. Tests within one process reuse the name, which works because TearDown removes
        // the folder.
        folder = std::filesystem::temp_directory_path() /
                 ("tzfiledialogs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "there.kpf") << "x";
        dialog.lStructSize = sizeof(dialog);
        dialog.lpstrFilter = kFilter;
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = buffer;
        // Counted in characters, not bytes: 520.
        dialog.nMaxFile = static_cast<DWORD>(std::size(buffer));
        dialog.lpstrTitle = u"Load Parameter File";
        dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    }
    void TearDown() override {
        // Queued answers live outside the fixture, so they are cleared here and cannot reach the
        // next test.
        ClearScripts();
        std::filesystem::remove_all(folder);
    }
    // The user enters each name in turn (nothing: Cancel); the records of the dialogs shown.
    void Answer(std::vector<std::optional<Text>> names) {
        for (std::optional<Text>& name : names) {
            // The lambda holds its own copy of the name, since the vector is gone by the time a
            // dialog asks. It also holds the fixture pointer, so an answer must not outlive the
            // test that queued it. The record is stored before the answer is given, which makes a
            // cancelled dialog count as seen.
            PushFileAnswer([this, name](const FileDialogRecord& shown) {
                seen.push_back(shown);
                return name;
            });
        }
    }
    Text Path(const char* name) const { return TextOf(folder / name); }

    std::filesystem::path folder;
    WCHAR buffer[520] = {};
    OPENFILENAMEW dialog{};
    std::vector<FileDialogRecord> seen;
};

TEST_F(FileDialogs, TheUserSeesTheCallersRecord) {
    Text initial = u"start";
    // Text::copy writes no terminator. The zeros the buffer was initialised with end the string.
    initial.copy(buffer, initial.size());
    dialog.lpstrDefExt = u"KPF";
    Answer({std::nullopt});
    EXPECT_FALSE(GetSaveFileNameW(&dialog));
    ASSERT_EQ(seen.size(), 1u);
    const FileDialogRecord& shown = seen[0];
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.title, u"Load Parameter File");
    std::vector<FileFilter> filters = {{u"Parameter Files(*.KPF)", u"*.KPF"},
                                       {u"All Files(*.*)", u"*.*"}};
    EXPECT_EQ(shown.filters, filters);
    EXPECT_EQ(shown.filterIndex, 1u);
    EXPECT_EQ(shown.defaultExtension, u"KPF");
    EXPECT_EQ(shown.flags, DWORD(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY));
    EXPECT_EQ(shown.capacity, 520u);
    EXPECT_EQ(shown.initialName, u"start");
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled is no error";
}

TEST_F(FileDialogs, TheNameChosenFillsTheRecord) {
    WCHAR title[16] = {};
    dialog.lpstrFileTitle = title;
    dialog.nMaxFileTitle = static_cast<DWORD>(std::size(title));
    Text path = Path("there.kpf");
    Answer({path});
    ASSERT_TRUE(GetOpenFileNameW(&dialog));
    EXPECT_EQ(Text(buffer), path);
    // Both offsets are character indexes into the full path. "there.kpf" has 9 characters, so the
    // name starts 9 before the end, and "kpf" starts 3 before it, just past the dot.
    EXPECT_EQ(dialog.nFileOffset, path.size() - 9);
    EXPECT_EQ(dialog.nFileExtension, path.size() - 3);
    EXPECT_EQ(Text(title), u"there.kpf");
}

TEST_F(FileDialogs, AnswersAreCheckedAsTheDialogChecksThem) {
    // One scripted run: names are the answers in turn, chosen is the path expected in the buffer
    // or nothing for a cancelled dialog, and shown is how many times an answer was asked for.
    struct Case {
        const char* what;
        bool save;
        DWORD flags;
        LPCWSTR defaultExtension;
        std::vector<std::optional<Text>> names;
        std::optional<Text> chosen;
        size_t shown;
    };
    const Text there = Path("there.kpf");
    const Text missing = Path("missing.kpf");
    // The flags here replace those of SetUp, so OFN_PATHMUSTEXIST is off and "a.b/new" passes
    // although no folder "a.b" was created. With a single missing name the second request finds no
    // answer and cancels. The count stays 1 because only a dialog that takes an answer adds to
    // seen.
    const Case cases[] = {
        {"a missing file is asked again",
         false,
         OFN_FILEMUSTEXIST,
         nullptr,
         {missing, there},
         there,
         2},
        {"a missing file, then Cancel",
         false,
         OFN_FILEMUSTEXIST,
         nullptr,
         {missing, std::nullopt},
         std::nullopt,
         2},
        {"a missing file, then nothing more",
         false,
         OFN_FILEMUSTEXIST,
         nullptr,
         {missing},
         std::nullopt,
         1},
        {"a new file to save", true, OFN_OVERWRITEPROMPT, nullptr, {missing}, missing, 1},
        {"an existing file replaced", true, OFN_OVERWRITEPROMPT, nullptr, {there}, there, 1},
        {"the default extension added", true, 0, u"KPF", {Path("new")}, Path("new.KPF"), 1},
        {"an extension of its own kept", true, 0, u"KPF", {Path("new.bin")}, Path("new.bin"), 1},
        {"a dot in the folder is no extension",
         true,
         0,
         u"KPF",
         {Path("a.b/new")},
         Path("a.b/new.KPF"),
         1},
        {"an empty name is asked again", true, 0, nullptr, {u"", missing}, missing, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        // The buffer is also the initial name, so the path left by the previous case would
        // otherwise be passed in with this one.
        buffer[0] = 0;
        dialog.Flags = c.flags;
        dialog.lpstrDefExt = c.defaultExtension;
        Answer(c.names);
        BOOL chosen = c.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
        EXPECT_EQ(chosen != FALSE, c.chosen.has_value());
        if (c.chosen) {
            EXPECT_EQ(Text(buffer), *c.chosen);
        }
        EXPECT_EQ(seen.size(), c.shown);
        // Drops answers a failing case did not use, so that one failure does not spread to the
        // cases after it.
        ClearScripts();
    }
}

TEST_F(FileDialogs, ErrorsAreTold) {
    EXPECT_FALSE(GetOpenFileNameW(&dialog)) << "no answer waiting: cancelled";
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    Text path = Path("there.kpf");
    // Room for the characters of the path but not for its terminator, one short of what is needed.
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    Answer({path});
    EXPECT_FALSE(GetOpenFileNameW(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    // On this error the first element of the buffer holds a number instead of a character: the
    // path's length plus one for the terminator.
    EXPECT_EQ(buffer[0], path.size() + 1) << "the size needed";

    dialog.nMaxFile = 520;
    // A size that does not match the structure is refused, and below a null record gives the same
    // error code.
    dialog.lStructSize = sizeof(dialog) + 4;
    EXPECT_FALSE(GetOpenFileNameW(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    EXPECT_FALSE(GetSaveFileNameW(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));

    // The size is put right again so that the missing file buffer is the only thing left to
    // refuse.
    dialog.lStructSize = sizeof(dialog);
    dialog.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileNameW(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
}

} // namespace
} // namespace tzuser
