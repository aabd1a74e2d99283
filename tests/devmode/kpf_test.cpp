// Setup-parameter files: a DEVMODE saved and loaded again, files of older versions written
// here from their layout, and the files a load refuses with the DEVMODE left as it was.
#include "fixture.h"

#include "tzkpf/kpf.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace devmodetest {
namespace {

using tzkpf::KpfResult;
using tzkpf::KpfStatus;

constexpr size_t kHeader = 4;
constexpr size_t kRecord = 112;

// Record offsets.
constexpr size_t kRecResolution = 50;
constexpr size_t kRecGamma = 70;
constexpr size_t kRecDither = 86;
constexpr size_t kRecDrying = 96;
constexpr size_t kRecStep = 102;

// A file as the layout describes it, written number by number.
struct File {
    std::vector<BYTE> bytes;

    // Model and version fill the four header bytes; everything after them starts as zero. The
    // block's size depends on the version: the tests use 176 bytes for 300, 172 for 200 and 250,
    // and 168 for 100 and 101.
    File(WORD model, WORD version, size_t block) : bytes(kHeader + block) {
        Put(0, 2, model);
        Put(2, 2, version);
    }
    // A number at `at` bytes into the settings block.
    File& Block(size_t at, int size, LONG value) {
        Put(kHeader + at, size, value);
        return *this;
    }
    // A record: its name, gamma 1.0 and 120 seconds of drying, then (offset, value) pairs of
    // 16-bit numbers.
    File& Record(const char* name, std::vector<std::pair<size_t, SHORT>> numbers) {
        // Records go to the end of the bytes in call order. The counts in the block decide which
        // list each one belongs to, so the calls must follow the order of the lists.
        const size_t start = bytes.size();
        // The new bytes are zero, which also ends the name, as long as it is shorter than its 24
        // units.
        bytes.resize(start + kRecord);
        for (size_t i = 0; name[i] != '\0'; ++i) {
            Put(start + 2 + 2 * i, 2, static_cast<BYTE>(name[i]));
        }
        // A gamma of 0 would make the load refuse the record, so a usable one is set even if the
        // caller gives none.
        Put(start + kRecGamma, 2, 10);
        Put(start + kRecDrying, 2, 120);
        // Applied last so that a caller's pair replaces a default, as {kRecGamma, 12} replaces the
        // 10.
        for (const auto& [at, value] : numbers) {
            Put(start + at, 2, value);
        }
        return *this;
    }
    void Put(size_t at, int size, LONG value) {
        // Low byte first: 1052 becomes 1C 04, and -1 in two bytes FF FF. The vector isn't grown
        // here, so the range must already exist.
        for (int i = 0; i < size; ++i) {
            bytes[at + i] = static_cast<BYTE>(static_cast<DWORD>(value) >> (8 * i));
        }
    }
};

// Block offsets of version 300.
constexpr size_t kMediaCode = 18;
constexpr size_t kStep = 80;
constexpr size_t kTopFeedLength = 144;
constexpr size_t kVariableDot = 148;
constexpr size_t kSelected = 156;
// One 16-bit count per media type: eight take bytes 158 to 173 in version 300. Versions 101 and
// below hold them 4 bytes lower, hence the kCounts - 4 in their tests.
constexpr size_t kCounts = 158;

class SetupFile : public DevmodeTest {
protected:
    static KpfResult Load(const std::vector<BYTE>& file, DriverDevmode* working) {
        // LoadSettings gets its own copy of the printer information, so a change to it can't reach
        // the shared one.
        PrinterInfoRec info = Info();
        tzaccess::FormsList forms{};
        KpfResult result = tzkpf::LoadSettings(file.data(), file.size(), working, &info, &forms);
        tzaccess::FreeForms(&forms);
        return result;
    }
    // Inside this class the name hides the string type Text of fixture.h. Each unit is cut to a
    // char, which is enough for the ASCII status texts.
    static std::string Text(LPCWSTR text) {
        std::string narrow;
        for (; *text != 0; ++text) {
            narrow.push_back(static_cast<char>(*text));
        }
        return narrow;
    }
};

// A record of list m, slot i, unlike every factory one.
RegSetting Unusual(int m, int i) {
    RegSetting r{};
    // The remainders keep numbers in range while still varying with list or slot, so that a record
    // read into the wrong place differs. Dither, for one, runs from 0 to 3, and a load refuses 4.
    r.factoryNumber = static_cast<SHORT>(i % 18);
    const std::string name = "Mine " + std::to_string(m) + "." + std::to_string(i);
    for (size_t k = 0; k < name.size(); ++k) {
        r.name[k] = static_cast<WCHAR>(name[k]);
    }
    r.mediaCode = static_cast<SHORT>(1281 + m);
    r.colourMode = static_cast<SHORT>(i % 3);
    r.grayscale = 1;
    r.resolutionIndex = static_cast<SHORT>((m + i) % 13);
    r.registeredFlag = 0x1000;
    r.dataResolutionStep = static_cast<SHORT>(i % 9);
    r.bidirectional = 1;
    r.passIndex = static_cast<SHORT>(i % 4);
    r.dryingOn = 1;
    r.dryingSeconds = static_cast<SHORT>(1 + i * 7);
    r.colourManagement = static_cast<SHORT>(m % 3);
    r.recipe = static_cast<SHORT>(i % 3);
    r.variableDot = 1;
    r.lineQuality = 0;
    r.dither = static_cast<SHORT>(m % 4);
    r.balanceR = -50;
    r.balanceG = 7;
    r.balanceB = 50;
    r.densityK = 11;
    r.densityC = 22;
    r.densityM = 33;
    r.densityY = 44;
    // The highest gamma a load accepts; the range is 1 to 22.
    r.gamma = 22;
    r.brightness = -3;
    r.saturation = 4;
    r.contrast = -5;
    r.monoDensity = 6;
    r.threshold = 128;
    r.gammaOn = 1;
    r.reserved120[1] = 0x1234;
    r.effect = 9;
    return r;
}

TEST_F(SetupFile, SavedAndLoadedAgainWithTheRegisteredSettingsOfEveryMediaType) {
    Devmode mine = Defaults();
    mine->dm.dmOrientation = DMORIENT_LANDSCAPE;
    mine->dm.dmCopies = 3;
    mine->MirrorOff = 0;
    mine->Rotate = 1;
    mine->DryingOn = 1;
    mine->DryingTime = 45;
    mine->Gamma = 14;
    mine->Brightness = -20;
    mine->BalanceB = 30;
    mine->Threshold = 100;
    mine->ScaleMode = 1;
    mine->ScaleRatio = 250;
    mine->PassIndex = 2;
    mine->UniDirectional = 1;
    mine->TopFeedOn = 1;
    mine->TopFeedLength = 55;
    mine->AutoConnectGap = 75;
    mine->VariableDot = 1;
    mine->LineQuality = 0;
    mine->Effect = 4;
    mine->UserSizes[2] = {6000, 25000};
    mine->PaperType.id = 1284;
    mine->SelectedSetting = -1;
    for (int m = 0; m < kTzMediaTypes; ++m) {
        // List 3 is filled to the limit of 20 and list 0 stays empty, so both ends of the range
        // are saved. Together that makes 45 records: 4 + 176 + 112 * 45 = 5220 bytes.
        mine->SettingCounts[m] = static_cast<SHORT>(m == 3 ? 20 : m);
        for (int i = 0; i < mine->SettingCounts[m]; ++i) {
            mine->RegisteredSettings[m][i] = Unusual(m, i);
        }
    }
    // Building first lets the builder settle the edited values, so that the comparison at the end
    // is against a built record and not raw edits.
    const Devmode original = Build(mine.get(), nullptr);
    const std::vector<BYTE> file = tzkpf::SaveSettings(*original);
    EXPECT_EQ(file.size(), 4 + 176 + 112 * (0 + 1 + 2 + 20 + 4 + 5 + 6 + 7));

    const Devmode working = Defaults();
    const KpfResult loaded = Load(file, working.get());
    ASSERT_EQ(loaded.status, KpfStatus::kLoaded) << loaded.detail;
    for (int m = 0; m < kTzMediaTypes; ++m) {
        SCOPED_TRACE(testing::Message() << "list " << m);
        EXPECT_EQ(working->SettingCounts[m], original->SettingCounts[m]);
        // Runs over the slots beyond the count too: what lies there must match as well.
        for (int i = 0; i < kTzSettingSlots; ++i) {
            SCOPED_TRACE(testing::Message() << "slot " << i);
            EXPECT_EQ(std::memcmp(&working->RegisteredSettings[m][i],
                                  &original->RegisteredSettings[m][i], sizeof(RegSetting)),
                      0);
        }
    }
    EXPECT_EQ(std::memcmp(working.get(), original.get(), sizeof(DriverDevmode)), 0);
    EXPECT_EQ(tzkpf::SaveSettings(*working), file);
}

// The builder carries a DEVMODE's counts as they are; a file holds 0 to 20 records a list.
TEST_F(SetupFile, CountsBeyondTheListsAreSavedAsTheNearestThatLoads) {
    const Devmode mine = Defaults();
    mine->SettingCounts[0] = 25;
    for (int i = 0; i < kTzMaxSettings; ++i) {
        mine->RegisteredSettings[0][i] = Unusual(0, i);
    }
    mine->SettingCounts[1] = -3;
    const std::vector<BYTE> file = tzkpf::SaveSettings(*mine);
    // List 0 counts 20 instead of 25 and list 1 none instead of -3; the other six keep their
    // default counts.
    int records = 20;
    for (int m = 2; m < kTzMediaTypes; ++m) {
        records += mine->SettingCounts[m];
    }
    EXPECT_EQ(file.size(), 4 + 176 + 112 * static_cast<size_t>(records));
    const Devmode working = Defaults();
    const KpfResult loaded = Load(file, working.get());
    ASSERT_EQ(loaded.status, KpfStatus::kLoaded) << loaded.detail;
    EXPECT_EQ(working->SettingCounts[0], 20);
    EXPECT_EQ(working->SettingCounts[1], 0);
}

TEST_F(SetupFile, TheNewestVersionWithEveryCountZeroLoadsEmptyLists) {
    File file(1052, 300, 176);
    file.Block(kMediaCode, 2, 1283).Block(kSelected, 2, -1).Block(kTopFeedLength, 4, 42);
    const Devmode working = Defaults();
    const KpfResult loaded = Load(file.bytes, working.get());
    ASSERT_EQ(loaded.status, KpfStatus::kLoaded) << loaded.detail;
    EXPECT_EQ(working->PaperType.id, 1283u);
    EXPECT_EQ(working->TopFeedLength, 42u);
    EXPECT_EQ(working->SelectedSetting, -1);
    for (int m = 0; m < kTzMediaTypes; ++m) {
        EXPECT_EQ(working->SettingCounts[m], 0) << "list " << m;
    }
}

// Versions 102 to 299: six counts for the media types of index 0, 1, 2, 4, 5, 7 and the old
// media codes; the lists of 1284 and 1287 are the DEVMODE's own.
TEST_F(SetupFile, Version200HasSixCountsAndTheOldMediaCodes) {
    File file(1052, 200, 172);
    file.Block(kMediaCode, 2, 1286).Block(kTopFeedLength, 4, 25).Block(kSelected, 2, 0);
    const SHORT counts[6] = {1, 0, 0, 0, 0, 2};
    for (int i = 0; i < 6; ++i) {
        // The sixth count belongs to list 7, not 5, so the 2 written there puts both glossy
        // records into that list.
        file.Block(kCounts + 2 * i, 2, counts[i]);
    }
    file.Record("Lines", {{kRecResolution, 4}, {kRecStep, 7}});
    file.Record("Glossy A", {{kRecResolution, 8}, {kRecGamma, 12}, {kRecDither, 3}});
    file.Record("Glossy B", {{kRecResolution, 9}, {kRecGamma, 13}});
    const Devmode defaults = Defaults();
    const Devmode working = Defaults();
    const KpfResult loaded = Load(file.bytes, working.get());
    ASSERT_EQ(loaded.status, KpfStatus::kLoaded) << loaded.detail;
    EXPECT_EQ(working->PaperType.id, 1288u);
    EXPECT_EQ(working->TopFeedLength, 25u);
    const SHORT expected[8] = {
        1, 0, 0, defaults->SettingCounts[3], 0, 0, defaults->SettingCounts[6], 2};
    for (int m = 0; m < kTzMediaTypes; ++m) {
        EXPECT_EQ(working->SettingCounts[m], expected[m]) << "list " << m;
    }
    // List 3 has no count in this version, so its slots must still be the DEVMODE's.
    EXPECT_EQ(std::memcmp(working->RegisteredSettings[3], defaults->RegisteredSettings[3],
                          sizeof defaults->RegisteredSettings[3]),
              0);
    EXPECT_EQ(TextOf(working->RegisteredSettings[0][0].name), Wide("Lines"));
    // The test writes no media code into the record; the code comes from the list instead, 1281
    // plus the list's index.
    EXPECT_EQ(working->RegisteredSettings[0][0].mediaCode, 1281);
    EXPECT_EQ(working->RegisteredSettings[0][0].dataResolutionStep, 7);
    const RegSetting& glossy = working->RegisteredSettings[7][1];
    EXPECT_EQ(TextOf(glossy.name), Wide("Glossy B"));
    EXPECT_EQ(glossy.mediaCode, 1288);
    EXPECT_EQ(glossy.resolutionIndex, 9);
    EXPECT_EQ(glossy.gamma, 13);
    EXPECT_EQ(working->RegisteredSettings[7][0].dither, 3);
}

TEST_F(SetupFile, AnOldMediaCodeWithoutTodaysKeepsTheDevmodes) {
    File file(1052, 250, 172);
    file.Block(kMediaCode, 2, 1287);
    const Devmode working = Defaults();
    working->PaperType.id = 1282;
    // The load goes into this built copy, which carries 1282 over; old code 1287 has no match
    // today and must not replace it.
    const Devmode before = Build(working.get(), nullptr);
    ASSERT_EQ(Load(file.bytes, before.get()).status, KpfStatus::kLoaded);
    EXPECT_EQ(before->PaperType.id, 1282u);
}

// Version 101 and below has no top-feed length: the rest of the block moves up 4 bytes.
TEST_F(SetupFile, Version101HasNoTopFeedLength) {
    File file(1052, 101, 168);
    // Fields behind the missing length sit 4 bytes lower, while the step at 80 lies before it and
    // doesn't move.
    file.Block(kStep, 2, 6).Block(kVariableDot - 4, 2, 1).Block(kSelected - 4, 2, 1);
    file.Block(kCounts - 4, 2, 2);
    file.Record("One", {{kRecStep, 3}});
    file.Record("Two", {{kRecStep, 4}});
    const Devmode working = Defaults();
    // The 77 must not survive: without a length in the file the load sets 10.
    working->TopFeedLength = 77;
    const KpfResult loaded = Load(file.bytes, working.get());
    ASSERT_EQ(loaded.status, KpfStatus::kLoaded) << loaded.detail;
    EXPECT_EQ(working->TopFeedLength, 10u);
    EXPECT_EQ(working->VariableDot, 1);
    EXPECT_EQ(working->SelectedSetting, 1);
    EXPECT_EQ(working->DataResolutionStep, 6);
    EXPECT_EQ(working->SettingCounts[0], 2);
    EXPECT_EQ(working->RegisteredSettings[0][1].dataResolutionStep, 4);
}

// Version 100 and below counted the data resolution steps from 2 lower.
TEST_F(SetupFile, Version100StepsAreTwoHigher) {
    File file(1052, 100, 168);
    // Both the block's step and the record's are raised: 3 becomes 5.
    file.Block(kStep, 2, 3).Block(kCounts - 4, 2, 1);
    file.Record("Old", {{kRecStep, 3}});
    const Devmode working = Defaults();
    ASSERT_EQ(Load(file.bytes, working.get()).status, KpfStatus::kLoaded);
    EXPECT_EQ(working->DataResolutionStep, 5);
    EXPECT_EQ(working->RegisteredSettings[0][0].dataResolutionStep, 5);
}

TEST_F(SetupFile, DamagedFilesAreRefusedAndTheDevmodeStaysAsItWas) {
    // A small file that loads, checked as such below. Several damaged ones change one thing in it,
    // so the refusal can be put down to that change.
    const auto good = [] {
        File file(1052, 300, 176);
        file.Block(kCounts, 2, 1).Record("Fine", {});
        return file;
    };
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        KpfStatus status;
        const char* detail;
    };
    const std::vector<BYTE> whole = good().bytes;
    // Only a header: the version is judged before the block's length, so this reports an unknown
    // version and not a short file.
    File newer(1052, 301, 0);
    File foreign(1053, 300, 176);
    File count(1052, 300, 176);
    // The second count is one over the limit of 20. No records are added, and the count itself
    // must be reported, not their absence.
    count.Block(kCounts + 2, 2, 21);
    File negative(1052, 300, 176);
    negative.Block(kCounts + 14, 2, -1);
    File selected(1052, 300, 176);
    selected.Block(kSelected, 2, 22);
    File nameless = good();
    // The name runs from record offset 2 to 49, right up to the resolution at 50. Filling its 24
    // units leaves no room for the ending zero.
    for (size_t i = 0; i < 24; ++i) {
        nameless.Put(kHeader + 176 + 2 + 2 * i, 2, 'x');
    }
    File dither = good();
    dither.Put(kHeader + 176 + kRecDither, 2, 4);
    File gamma = good();
    gamma.Put(kHeader + 176 + kRecGamma, 2, 0);
    std::vector<BYTE> longer = whole;
    longer.push_back(0);
    // The detail text need only occur somewhere in the result's. In the block cut row 179 bytes
    // remain: 4 of header and 175 of the 176 the block needs.
    const Case cases[] = {
        {"empty", {}, KpfStatus::kLoadFailed, "too few for its header"},
        {"header cut", {0x1C, 0x04, 0x2C}, KpfStatus::kLoadFailed, "too few for its header"},
        {"newer, nothing more", newer.bytes, KpfStatus::kVersionUnknown, "version 301"},
        {"other model", foreign.bytes, KpfStatus::kModelDifferent, "model 1053"},
        {"block cut", std::vector<BYTE>(whole.begin(), whole.begin() + 179), KpfStatus::kLoadFailed,
         "has 176 bytes, the file only 175"},
        {"record cut", std::vector<BYTE>(whole.begin(), whole.end() - 1), KpfStatus::kLoadFailed,
         "inside record 1 of media type 1281"},
        {"records missing", count.bytes, KpfStatus::kLoadFailed,
         "the count of media type 1282 is 21"},
        {"negative count", negative.bytes, KpfStatus::kLoadFailed,
         "the count of media type 1288 is -1"},
        {"selected setting", selected.bytes, KpfStatus::kLoadFailed,
         "selected registered setting is 22"},
        {"name without end", nameless.bytes, KpfStatus::kLoadFailed,
         "record 1 of media type 1281: the name has no end"},
        {"dither", dither.bytes, KpfStatus::kLoadFailed, "the dither is 4, not 0 to 3"},
        {"gamma", gamma.bytes, KpfStatus::kLoadFailed, "the gamma is 0, not 1 to 22"},
        {"bytes after", longer, KpfStatus::kLoadFailed, "1 bytes follow the last record"},
    };
    // Indexed by the status's number, so the order must follow KpfStatus.
    const char* const texts[] = {"", "File load is failed.", "File version is unknown.",
                                 "Plotter model is different."};
    const Devmode before = Defaults();
    ASSERT_EQ(Load(whole, Copy(*before).get()).status, KpfStatus::kLoaded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Devmode working = Copy(*before);
        const KpfResult result = Load(c.bytes, working.get());
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.detail.find(c.detail), std::string::npos) << result.detail;
        EXPECT_EQ(Text(tzkpf::StatusText(result.status)), texts[static_cast<int>(c.status)]);
        // A refused load must not leave even a partial change, also where the fault comes after a
        // readable block, as with a bad record.
        EXPECT_EQ(std::memcmp(working.get(), before.get(), sizeof(DriverDevmode)), 0);
    }
}

} // namespace
} // namespace devmodetest
