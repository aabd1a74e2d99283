// The Option page's "Save" and "Load" driven as a user would: the file dialogs they show, a
// file saved and loaded back, files refused with their message, and Cancel.
#include "sheettest.h"

#include <commdlg.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;
using tzuitest::WString;

constexpr int kOptionPage = 1;
constexpr int kRatioBox = 6006;
constexpr int kCopies = 6016;
constexpr int kLoad = 6025;
constexpr int kSave = 6026;
// A setup file starts with a 4-byte header and a 176-byte block. The refused cases below patch
// bytes 0 and 2 of the header and byte 158 of the block.
constexpr size_t kHeaderAndBlock = 4 + 176;
// Each registered setting adds one record, so a file with two of them is 180 + 2 * 112 = 404 bytes
// long.
constexpr size_t kRecord = 112;

using Bytes = std::vector<char>;

class SetupFileTest : public tzuitest::SheetPageTest {
protected:
    void SetUp() override {
        SheetPageTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ =
            std::filesystem::temp_directory_path() / ("tzsetupfiles-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        SheetPageTest::TearDown();
    }

    // The settings a user made: scaled, copies, not mirrored, and a registered setting of
    // their own for the current media type.
    DevmodeBuffer Changed() {
        DevmodeBuffer in = Defaults();
        DriverDevmode& devmode = AsDriver(in);
        devmode.ScaleMode = 1;
        devmode.ScaleRatio = 150;
        devmode.EffectiveScale = 150;
        devmode.dm.dmCopies = 4;
        devmode.MirrorOff = 0;
        // The media code less the first code is the row that this media type has in both
        // SettingCounts and RegisteredSettings.
        int media = static_cast<int>(devmode.PaperType.id) - kTzFirstMediaCode;
        // Settings fill slots 0 to count - 1, so the count is also the index of the first free
        // slot.
        SHORT count = devmode.SettingCounts[media];
        RegSetting& mine = devmode.RegisteredSettings[media][count];
        // Copying slot 0 gives the new setting usable values in the fields not set here; it relies
        // on the media type having at least one setting already.
        mine = devmode.RegisteredSettings[media][0];
        mine.factoryNumber = 0;
        std::u16string name = u"Mine";
        // copy() writes no terminator: the zeros end the name and clear what a longer copied name
        // would leave behind it.
        std::fill(std::begin(mine.name), std::end(mine.name), u'\0');
        name.copy(mine.name, name.size());
        devmode.SettingCounts[media] = static_cast<SHORT>(count + 1);
        return in;
    }

    // Opens the Option page on the DEVMODE, clicks the button and answers the file dialog
    // with the name (nothing: Cancel); the dialog the user saw.
    std::optional<tzuser::FileDialogRecord> Click(const DevmodeBuffer& in, DevmodeBuffer& out,
                                                  int button, std::optional<WString> name) {
        std::optional<tzuser::FileDialogRecord> seen;
        // The answer is queued before the page runs because the dialog opens inside the click.
        // `seen` stays empty when no dialog asks for it, which lets callers tell "not shown" from
        // "cancelled".
        tzuser::PushFileAnswer([&seen, name](const tzuser::FileDialogRecord& dialog) {
            seen = dialog;
            return name;
        });
        RunPage(kOptionPage, in, out, [&](HWND page) {
            EXPECT_TRUE(tzuser::Click(page, button));
            // Read after the click and while the page is still open, so after a load these are the
            // texts the page shows for the loaded settings.
            page_ratio_ = tzuser::Control(page, kRatioBox).text;
            page_copies_ = tzuser::Control(page, kCopies).text;
        });
        return seen;
    }

    static size_t RecordsOf(const DriverDevmode& devmode) {
        return static_cast<size_t>(
            std::accumulate(std::begin(devmode.SettingCounts), std::end(devmode.SettingCounts), 0));
    }

    // The baseline for "nothing changed": the same input passed through the page without a click,
    // so that whatever opening and closing the page does to the DEVMODE is on both sides of the
    // comparison.
    DevmodeBuffer Untouched(const DevmodeBuffer& in) {
        DevmodeBuffer out;
        RunPage(kOptionPage, in, out, [](HWND) {});
        return out;
    }

    // Widens byte by byte, which holds for ASCII paths only.
    WString Path(const char* name) const {
        std::string path = (folder_ / name).string();
        return WString(path.begin(), path.end());
    }
    std::filesystem::path File(const char* name) const { return folder_ / name; }
    // A file that can't be opened reads as empty, so a missing file shows up as a failed
    // comparison and not as an exception.
    Bytes Read(const char* name) const {
        std::ifstream file(File(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), {});
    }
    void Write(const char* name, const Bytes& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the page opens it. Earlier contents are truncated.
        std::ofstream(File(name), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path folder_;
    WString page_ratio_;
    WString page_copies_;
};

TEST_F(SetupFileTest, SavedSettingsLoadBackAsTheyWere) {
    DevmodeBuffer saved;
    // The name is given without an extension; finding the file as "mine.KPF" below shows that the
    // default one was added.
    std::optional<tzuser::FileDialogRecord> save = Click(Changed(), saved, kSave, Path("mine"));
    ASSERT_TRUE(save.has_value());
    EXPECT_TRUE(save->save);
    EXPECT_EQ(save->title, u"Save Parameter File");
    std::vector<tzuser::FileFilter> kpf = {{u"Parameter Files(*.KPF)", u"*.KPF"}};
    EXPECT_EQ(save->filters, kpf);
    EXPECT_EQ(save->filterIndex, 1u);
    EXPECT_EQ(save->defaultExtension, u"KPF");
    EXPECT_EQ(save->flags, DWORD(OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    EXPECT_EQ(save->capacity, 520u);
    const DriverDevmode& devmode = AsDriver(saved);
    int records =
        std::accumulate(std::begin(devmode.SettingCounts), std::end(devmode.SettingCounts), 0);
    EXPECT_EQ(Read("mine.KPF").size(), kHeaderAndBlock + kRecord * static_cast<size_t>(records));

    DevmodeBuffer loaded;
    // Loading starts from the defaults, so the ratio, the copies and the setting "Mine" have to
    // come out of the file for the buffers to match.
    std::optional<tzuser::FileDialogRecord> load =
        Click(Defaults(), loaded, kLoad, Path("mine.KPF"));
    ASSERT_TRUE(load.has_value());
    EXPECT_FALSE(load->save);
    EXPECT_EQ(load->title, u"Load Parameter File");
    kpf.push_back({u"All Files(*.*)", u"*.*"});
    EXPECT_EQ(load->filters, kpf);
    EXPECT_EQ(load->defaultExtension, u"");
    EXPECT_EQ(load->flags,
              DWORD(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY));
    EXPECT_EQ(page_ratio_, u"150") << "the page shows what was loaded";
    EXPECT_EQ(page_copies_, u"4");
    EXPECT_TRUE(tzuser::MessageBoxes().empty());
    EXPECT_EQ(loaded, saved);
}

TEST_F(SetupFileTest, ARefusedFileLeavesTheDevmodeAndSaysWhy) {
    DevmodeBuffer saved;
    Click(Changed(), saved, kSave, Path("good.KPF"));
    const Bytes good = Read("good.KPF");
    // Asks for at least two records, and stops here if the save failed, before the cases index
    // into the bytes.
    ASSERT_GT(good.size(), kHeaderAndBlock + kRecord);
    struct Case {
        const char* what;
        Bytes bytes;
        const char16_t* message;
    };
    auto with = [&good](size_t at, char value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    Bytes longer = good;
    longer.push_back(0);
    // Model and version have messages of their own; the other damage shares one. Version 301 is
    // 0x012D, stored low byte first, so changing byte 2 to 0x2D is enough. One byte less or more
    // than the counts call for is refused too.
    const Case cases[] = {
        {"empty", {}, u"File load is failed."},
        {"a short header", Bytes(good.begin(), good.begin() + 3), u"File load is failed."},
        {"version 301", with(2, 0x2D), u"File version is unknown."},
        {"another model", with(0, 0x1D), u"Plotter model is different."},
        {"cut inside the records", Bytes(good.begin(), good.end() - 1), u"File load is failed."},
        {"a byte after the records", longer, u"File load is failed."},
        {"a count of 21", with(4 + 158, 21), u"File load is failed."},
    };
    DevmodeBuffer in = Defaults();
    const DevmodeBuffer untouched = Untouched(in);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared on each round so that the single box expected below belongs to this load.
        tzuser::ClearMessageBoxes();
        Write("bad.KPF", c.bytes);
        DevmodeBuffer out;
        Click(in, out, kLoad, Path("bad.KPF"));
        std::vector<tzuser::MessageBoxRecord> boxes = tzuser::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].caption, u"Load Error");
        EXPECT_EQ(boxes[0].type, UINT(MB_ICONWARNING));
        EXPECT_EQ(out, untouched);
    }
}

TEST_F(SetupFileTest, AFailedSaveIsToldAndKeepsTheFileItWasToReplace) {
    Write("mine.KPF", {'o', 'l', 'd'});
    // Where the file is written before it takes its place.
    std::filesystem::create_directory(File("mine.KPF.tmp"));
    // The first name fails because its folder doesn't exist, the second because a directory
    // occupies the temporary name.
    for (const char* name : {"missing/mine.KPF", "mine.KPF"}) {
        SCOPED_TRACE(name);
        tzuser::ClearMessageBoxes();
        DevmodeBuffer out;
        Click(Changed(), out, kSave, Path(name));
        std::vector<tzuser::MessageBoxRecord> boxes = tzuser::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, u"File save is failed.");
        EXPECT_EQ(boxes[0].caption, u"Save Error");
        EXPECT_EQ(boxes[0].type, UINT(MB_ICONWARNING));
    }
    EXPECT_EQ(Read("mine.KPF"), (Bytes{'o', 'l', 'd'}));

    // A file of the user's own by the name the save would write first is not the save's.
    std::filesystem::remove(File("mine.KPF.tmp"));
    Write("mine.KPF.tmp", {'t', 'm', 'p'});
    tzuser::ClearMessageBoxes();
    DevmodeBuffer refused;
    Click(Changed(), refused, kSave, Path("mine.KPF"));
    EXPECT_EQ(tzuser::MessageBoxes().size(), 1u);
    // The save neither overwrites nor deletes a file that it didn't create.
    EXPECT_EQ(Read("mine.KPF.tmp"), (Bytes{'t', 'm', 'p'}));
    EXPECT_EQ(Read("mine.KPF"), (Bytes{'o', 'l', 'd'}));

    // With the temporary name free, the same save replaces the three old bytes, and the temporary
    // file is gone afterwards.
    std::filesystem::remove(File("mine.KPF.tmp"));
    DevmodeBuffer out;
    Click(Changed(), out, kSave, Path("mine.KPF"));
    EXPECT_EQ(Read("mine.KPF").size(), kHeaderAndBlock + kRecord * RecordsOf(AsDriver(out)));
    EXPECT_FALSE(std::filesystem::exists(File("mine.KPF.tmp")));
}

TEST_F(SetupFileTest, CancelInTheFileDialogChangesNothing) {
    DevmodeBuffer in = Changed();
    // Taken from changed settings, so a Cancel that fell back to the defaults would be noticed.
    const DevmodeBuffer untouched = Untouched(in);
    for (int button : {kSave, kLoad}) {
        SCOPED_TRACE(button);
        DevmodeBuffer out;
        EXPECT_TRUE(Click(in, out, button, std::nullopt).has_value()) << "the dialog was shown";
        EXPECT_EQ(out, untouched);
    }
    EXPECT_TRUE(tzuser::MessageBoxes().empty());
    // A cancelled save leaves neither a setup file nor a temporary one.
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

} // namespace
