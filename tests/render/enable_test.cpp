// DrvEnablePDEV against the built data module, on printers of the native spooler.
#include <windows.h>
#include <winddi.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include "render/band/bandsaturation.h"
#include "render/core/devdata.h"
#include "render/core/enableerror.h"
#include "render/core/jobsettings.h"
#include "modules.h"
#include "render/core/module.h"
#include "render/core/palettes.h"
#include "render/engine/recipesetup.h"
#include "tzdataaccess/client.h"
#include "tzgdi/control.h"
#include "tzhost/jobdevmode.h"
#include "tzplatform/control.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tzrender;

// Collect is passed as a plain function pointer and can't carry state, so the messages land in
// this namespace-level list. SetUp empties it for each test; a test that calls Enable several
// times and compares the list has to clear it itself.
std::vector<std::string> g_messages;

void Collect(const char* message) {
    g_messages.emplace_back(message);
}

// The reports in the order they arrive when the job settings, the first of these steps, fail. A
// failure further on reports a tail of this list, so the order matters as much as the wording. The
// blank before the last message is part of the compared text.
const std::vector<std::string> kFailedSettings = {"SetGraphicsDriverInterf Error.",
                                                  "tColorCorrectionRecipe Error.",
                                                  "Generate1KLut Error.",
                                                  "FillMyDevData Error.",
                                                  "vFillMyGdiInfo Error.",
                                                  "bFillMyDevInfo Error.",
                                                  "SetPmComStr Error.",
                                                  " any error happend."};

// Gives each test a loaded render module, one spooler printer and a GDI device, then lets it call
// DrvEnablePDEV through Enable. A handle that Enable returns belongs to the test, which passes it
// to DrvDisablePDEV before ExpectAllFreed compares the live blocks with the count taken in SetUp.
class EnableTest : public ::testing::Test {
protected:
    void SetUp() override {
        render_ = LoadLibraryW(tztest::ModulePath("TZ455GFX").c_str());
        ASSERT_NE(render_, nullptr);
        // The module whose string table names the data module's entry points.
        SetModuleHandle(render_);
        tzaccess::Start(render_);
        AddPrinter(tztest::ModulePath("TZ455DAT"));
        device_ = TzGdiCreateDevice();
        g_messages.clear();
        WatchEnableErrors(Collect);
        // Taken last, so that blocks the fixture itself needed are already in the baseline and a
        // later difference comes from the test.
        blocks_ = TzControlLiveBlocks();
    }
    // The watcher goes first, so nothing more is collected during the clean-up. The printer handle
    // is closed before the printers are removed, and the module handle is cleared before
    // FreeLibrary so that it doesn't outlive the module it names.
    void TearDown() override {
        WatchEnableErrors(nullptr);
        TzControlReset();
        ClosePrinter(printer_);
        tzspool::RemoveAllPrinters();
        TzGdiDeleteDevice(device_);
        tzaccess::Stop();
        SetModuleHandle(nullptr);
        FreeLibrary(render_);
    }

    // SetUp calls this once; a test calls it again to put the same printer name on another data
    // module. The old handle is closed first, so printer_ holds one open handle at a time. The
    // function returns void because the ASSERT macros need that.
    void AddPrinter(const tztest::WString& dataModule) {
        if (printer_ != nullptr) {
            ClosePrinter(printer_);
        }
        ASSERT_TRUE(tzspool::AddPrinter(
            name_, {TZW("TZ-455Pro"), tztest::ModulePath("TZ455GFX"), dataModule, {}, {}}));
        ASSERT_TRUE(OpenPrinterW(name_.data(), &printer_, nullptr));
    }

    // Calls DrvEnablePDEV with the fixture's buffers, which hold the results of the latest call
    // only. Without a DEVMODE the driver gets null and works from the printer's defaults; without
    // a printer handle it gets printer_.
    DHPDEV Enable(const DEVMODEW* devmode = nullptr, HANDLE printer = nullptr) {
        std::memset(&gdi_, 0, sizeof gdi_);
        std::memset(&dev_, 0, sizeof dev_);
        // Filled with a value that isn't null, so that nulls found afterwards must have been
        // written by the driver.
        std::fill(std::begin(patterns_), std::end(patterns_), reinterpret_cast<HSURF>(1));
        std::vector<BYTE> copy;
        if (devmode != nullptr) {
            const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
            // The length is the public part plus the driver's private part behind it, both taken
            // from the DEVMODE's own header. The copy keeps the caller's settings out of the
            // driver's reach and is gone when Enable returns, so an instance can't rely on that
            // memory.
            copy.assign(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
        }
        // Cleared right before the call, so an error code read by a test was not left over from
        // the preparation.
        SetLastError(0);
        return DrvEnablePDEV(copy.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(copy.data()),
                             nullptr, HS_DDI_MAX, patterns_, sizeof gdi_,
                             reinterpret_cast<ULONG*>(&gdi_), sizeof dev_, &dev_, device_,
                             name_.data(), printer != nullptr ? printer : printer_);
    }

    // Every block of the instance went back; the client's copy of the data module's path is
    // let go first, as DrvDisableDriver does.
    void ExpectAllFreed() {
        tzaccess::Release();
        EXPECT_EQ(TzControlLiveBlocks(), blocks_);
        // Compared with zero and not with a baseline: a palette that outlives its instance shows
        // up here.
        EXPECT_EQ(TzGdiLiveObjects(), 0u);
    }

    // The job settings the render module builds from a DEVMODE.
    std::unique_ptr<DriverDevmode> Built(const DriverDevmode& in) {
        // Runs the settings step alone, outside DrvEnablePDEV, and gives the result to the caller;
        // the RenderSetup is dropped. The check is an EXPECT because an ASSERT can't be used in a
        // function that returns a value.
        auto job = std::make_unique<DriverDevmode>();
        RenderSetup setup = {};
        EXPECT_EQ(SetGraphicsDriverInterf(printer_, name_.data(), &in.dm, job.get(), &setup), 1);
        return job;
    }

    // The job's DEVMODE as an application hands it over: the printer's defaults changed.
    std::unique_ptr<DriverDevmode> Defaults() {
        // The caller owns the result and may change single fields before handing it to Enable.
        return tzhost::BuildJobDevmode(printer_, render_, {});
    }

    tzspool::Text name_ = TZW("TZ-455Pro test");
    HMODULE render_ = nullptr;
    HANDLE printer_ = nullptr;
    HDEV device_ = nullptr;
    SIZE_T blocks_ = 0;
    GDIINFO gdi_ = {};
    DEVINFO dev_ = {};
    HSURF patterns_[HS_DDI_MAX] = {};
};

TEST_F(EnableTest, MakesTheInstanceFromThePrintersDefaults) {
    const DHPDEV handle = Enable();
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(g_messages.empty());
    const DevData* dev = ValidDev(handle);
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(dev->outputMethod, 0x8100u); // plotter rasterising, as the interface module writes
    EXPECT_EQ(dev->writer.transform.orientation, 1u); // A4 portrait on the roll
    EXPECT_EQ(dev->pageKind, 1u);
    EXPECT_FALSE(HostRasterises(dev));
    EXPECT_EQ(std::string(dev->printerName), "TZ-455Pro test");
    // Must stop the test when null, since the next line builds a std::string from the pointer.
    ASSERT_NE(dev->sentence, nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows the prefix is left open.
    EXPECT_EQ(std::string(dev->sentence).rfind("\aKesto_PM;*ID105;*TM1;", 0), 0u);
    EXPECT_EQ(dev->writer.printer, printer_);
    EXPECT_EQ(dev->module, render_);
    EXPECT_EQ(gdi_.ulVersion, 0x500u);
    EXPECT_EQ(gdi_.ulHorzRes, static_cast<ULONG>(dev->writer.transform.printableWidth));
    EXPECT_EQ(gdi_.ulLogPixelsX, dev->writer.transform.gdiResolution);
    EXPECT_EQ(dev_.flGraphicsCaps, 0x1DEu);
    // GDI gets the very palette handle the instance holds, not a second palette.
    EXPECT_EQ(dev_.hpalDefault, dev->palette);
    for (HSURF pattern : patterns_) {
        EXPECT_EQ(pattern, nullptr);
    }
    DrvDisablePDEV(handle);
    ExpectAllFreed();
}

TEST_F(EnableTest, TheBandBudgetIsThePrintersTotalBmbValue) {
    struct Case {
        const char* name;
        bool stored;
        DWORD value;
        DWORD budget; // megabytes
    };
    // A stored zero counts like a missing value and gives 20; other values, below or above that
    // default, are taken as they are, as 7 and 64 show.
    const Case cases[] = {{"absent", false, 0, 20},
                          {"zero", true, 0, 20},
                          {"seven", true, 7, 7},
                          {"64", true, 64, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddPrinter(tztest::ModulePath("TZ455DAT"));
        if (c.stored) {
            // Stored before Enable, because the budget is looked at on the instance made by that
            // call.
            ASSERT_TRUE(tzspool::SetDwordValue(name_, TZW("TotalBMB"), c.value));
        }
        const DHPDEV handle = Enable();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(ValidDev(handle)->bandBudget, c.budget);
        DrvDisablePDEV(handle);
    }
}

// Bit 9 is 0x200. JobSettingsMarkTheMirrorAxisInRotate checks the same bit on the settings
// themselves; here its effect is followed into the finished sentence.
TEST_F(EnableTest, MirrorAxisOfTheOrientationReachesTheSentence) {
    auto job = Defaults();
    job->MirrorOff = 0;
    const DHPDEV handle = Enable(&job->dm);
    ASSERT_NE(handle, nullptr);
    // Roll, portrait: orientation code 1 adds Rotate bit 9, the sentence mirrors the y axis.
    EXPECT_NE(std::string(ValidDev(handle)->sentence).find("*MR0,0;*MR1,1;"), std::string::npos);
    DrvDisablePDEV(handle);
}

TEST_F(EnableTest, AFailingStepReportsEveryLaterStepAndCleansUp) {
    struct Case {
        const char* name;
        void (*inject)();
        std::vector<std::string> messages;
    };
    // The first two cases end with a single message, as there is no instance yet for later steps
    // to work on. With no settings buffer the whole list follows. The palette case adds its own
    // message and then joins the list at bFillMyDevInfo, because the steps before it succeeded.
    const Case cases[] = {
        {"no block list", [] { TzControlFailAllocation(1); }, {"HeapCreate."}},
        {"no instance", [] { TzControlFailAllocation(2); }, {"HeapAlloc for DEVDATA."}},
        {"no settings buffer", [] { TzControlFailAllocationsAbove(20000); }, kFailedSettings},
        {"no palette",
         [] { TzGdiFailPalettes(TRUE); },
         {"CreatePalette error in DevInfo.", "bFillMyDevInfo Error.", "SetPmComStr Error.",
          " any error happend."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_messages.clear();
        c.inject();
        EXPECT_EQ(Enable(), nullptr);
        // Lifted before anything is checked, so the failures don't reach the next case. The error
        // code is read after these two calls, so they must leave it alone.
        TzControlResetAllocationFailures();
        TzGdiFailPalettes(FALSE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(g_messages, c.messages);
        // The watcher sees every message, while the text keeps only the last. For the palette case
        // that is the prefix plus " any error happend.", which puts two blanks after the colon.
        EXPECT_EQ(EnableErrorText(), "RTL!EnaPDEV: " + c.messages.back() + "\n");
        ExpectAllFreed();
    }
}

// Every allocation of a good DrvEnablePDEV failed in turn: a step that fails reports its
// message and every later step's; the printer name read last only stays empty.
TEST_F(EnableTest, EachFailedAllocationReportsTheMessagesFromItsStep) {
    TzControlResetAllocationFailures();
    DHPDEV good = Enable();
    ASSERT_NE(good, nullptr);
    // Read before DrvDisablePDEV, so it counts up to the end of the good call and gives the loop
    // below its upper limit.
    const DWORD allocations = TzControlAllocationCount();
    DrvDisablePDEV(good);
    ExpectAllFreed();

    // Gives the tail of the list from the named message on: "Generate1KLut Error." stands third of
    // eight and yields six messages. A text that isn't in the list yields an empty tail.
    const auto from = [](const char* first) {
        return std::vector<std::string>(
            std::find(kFailedSettings.begin(), kFailedSettings.end(), first),
            kFailedSettings.end());
    };
    // All the message lists a failed allocation may lead to. The first three stop at their own
    // message. FillMyDevData, vFillMyGdiInfo and bFillMyDevInfo start no list here, so an
    // allocation failing first in one of them would break the test until its tail is added.
    const std::vector<std::vector<std::string>> known = {{"HeapCreate."},
                                                         {"HeapAlloc for DEVDATA."},
                                                         {"DD attach."},
                                                         kFailedSettings,
                                                         from("tColorCorrectionRecipe Error."),
                                                         from("Generate1KLut Error."),
                                                         from("SetPmComStr Error.")};
    std::vector<std::vector<std::string>> seen;
    bool namelessInstance = false;
    // Counting starts at 1, the number of the first allocation, and includes the last one.
    for (DWORD nth = 1; nth <= allocations; ++nth) {
        SCOPED_TRACE(nth);
        g_messages.clear();
        TzControlFailAllocation(nth);
        DHPDEV instance = Enable();
        TzControlResetAllocationFailures();
        if (instance != nullptr) {
            EXPECT_TRUE(g_messages.empty());
            // An instance may come back despite the failed allocation, but then without messages.
            // It is enough that one such instance has an empty name.
            namelessInstance |= reinterpret_cast<DevData*>(instance)->printerName[0] == '\0';
            DrvDisablePDEV(instance);
        } else {
            EXPECT_NE(std::find(known.begin(), known.end(), g_messages), known.end())
                << g_messages.front();
            seen.push_back(g_messages);
        }
        ExpectAllFreed();
    }
    // The check against the known lists would also pass if these steps were never hit, so each
    // must have been seen at least once.
    for (const char* step :
         {"tColorCorrectionRecipe Error.", "Generate1KLut Error.", "SetPmComStr Error."}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), from(step)), seen.end()) << step;
    }
    EXPECT_TRUE(namelessInstance) << "a failed printer-name read is no failure";
}

// A data module whose colour table blocks are gone (their resource type changed) is a broken
// installation: the job fails, naming the block, rather than printing with the identity.
TEST_F(EnableTest, AMissingColourBlockFailsTheLutNamingTheBlock) {
    std::ifstream in(std::getenv("TZ455DAT"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // A resource entry's type and name as numbers: 0xFFFF 258 0xFFFF id.
    const std::string colourBlock("\xff\xff\x02\x01\xff\xff", 6);
    int blocks = 0;
    for (size_t at = bytes.find(colourBlock); at != std::string::npos;
         at = bytes.find(colourBlock, at + 1)) {
        // The type is stored low byte first: 02 01 is 0x0102, or 258, and becomes 03 01, or 259.
        // Changing one byte in place keeps the file's length and offsets, so the module still
        // loads and only the lookup by type fails.
        bytes[at + 2] = '\x03';
        ++blocks;
    }
    // Shows that the byte pattern hit the expected number of entries; a data module with more or
    // fewer blocks needs a new number here.
    ASSERT_EQ(blocks, 180);
    // The process id keeps test processes running at the same time from writing to the same file.
    const std::string damaged =
        (std::filesystem::temp_directory_path() / ("TZ455DAT-" + std::to_string(getpid()) + ".so"))
            .string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the module is loaded.
    std::ofstream(damaged, std::ios::binary) << bytes;
    AddPrinter(tztest::WString(damaged.begin(), damaged.end()));

    EXPECT_EQ(Enable(), nullptr);
    // Removed before the first ASSERT below, which could otherwise leave the file behind.
    std::filesystem::remove(damaged);
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages[0].rfind("Colour table block 3", 0), 0u) << g_messages[0];
    // 16 is the length of the expected ending. The block's number lies between the two checked
    // parts and isn't fixed beyond its first digit.
    EXPECT_EQ(g_messages[0].substr(g_messages[0].size() - 16), " missing or cut.");
    const std::vector<std::string> rest(g_messages.begin() + 1, g_messages.end());
    // The block's own message comes in front of the usual ones, which start at index 2,
    // Generate1KLut; the two steps before it succeeded.
    EXPECT_EQ(rest, std::vector<std::string>(kFailedSettings.begin() + 2, kFailedSettings.end()));
    ExpectAllFreed();
}

TEST_F(EnableTest, AMissingDataModuleFailsTheJobSettings) {
    // Adding the printer works with a path that leads nowhere; the failure appears only when the
    // settings step needs the module.
    AddPrinter(TZW("/nowhere/TZ455DAT.so"));
    EXPECT_EQ(Enable(), nullptr);
    EXPECT_EQ(g_messages, kFailedSettings);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(std::string(EnableErrorText()), "RTL!EnaPDEV:  any error happend.\n");
    ExpectAllFreed();
}

TEST_F(EnableTest, AnUnreadableDriverFailsTheAttach) {
    // A handle that was opened and closed again isn't null, so Enable passes it on instead of
    // falling back to printer_. The attach fails before the settings steps, hence the single
    // message.
    HANDLE closed = nullptr;
    ASSERT_TRUE(OpenPrinterW(name_.data(), &closed, nullptr));
    ASSERT_TRUE(ClosePrinter(closed));
    EXPECT_EQ(Enable(nullptr, closed), nullptr);
    EXPECT_EQ(g_messages, std::vector<std::string>{"DD attach."});
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    ExpectAllFreed();
}

TEST_F(EnableTest, NoModuleHandleNoInstance) {
    // Takes back what SetUp set. This refusal is silent: the error code is the only sign of it,
    // and no message reaches the watcher.
    SetModuleHandle(nullptr);
    EXPECT_EQ(Enable(), nullptr);
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    ExpectAllFreed();
}

TEST_F(EnableTest, ADataModuleWithoutSentenceGivesAJobWithout) {
    AddPrinter(tztest::ModulePath("TZ455DAT_NOSENTENCE"));
    const DHPDEV handle = Enable();
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(g_messages.empty());
    // The missing sentence is a null pointer, not an empty string, and the job still counts as
    // good.
    EXPECT_EQ(ValidDev(handle)->sentence, nullptr);
    DrvDisablePDEV(handle);
}

TEST_F(EnableTest, HostRasterised256ColourJobsGetTheCorrectedStandardPalette) {
    struct Case {
        SHORT saturation;
    };
    // Zero is the case without a saturation change; the others cover both signs.
    for (const Case& c : {Case{0}, Case{20}, Case{-1}, Case{-50}}) {
        SCOPED_TRACE(c.saturation);
        auto job = Defaults();
        // The mask clears the old choice first, so the new value isn't mixed with it and the other
        // bits of the field stay. The next line does the same for the colour setting.
        job->PrintMode = (job->PrintMode & ~kTzProcessMask) | kTzProcessHost;
        job->ColorSetting = (job->ColorSetting & ~kTzColorSettingSurfaceMask) | kTzColorSetting8Bit;
        job->Saturation = c.saturation;
        const DHPDEV handle = Enable(&job->dm);
        ASSERT_NE(handle, nullptr);
        const DevData* dev = ValidDev(handle);
        ASSERT_EQ(dev->colourMode & kColourModeSurfaceMask, kColourModeIndexed8);
        // The 1K LUT as the colour set-up builds it, before the translation.
        BYTE lut[4][256];
        // Built from the same job as the instance, so the reference tables differ from the
        // instance's only by the translation under test.
        const auto built = Built(*job);
        tzengine::Generate1KLut(built.get(), static_cast<WORD>(dev->deviceResolution), lut[0],
                                lut[1], lut[2], lut[3], nullptr, 0);
        struct Entry {
            int index;
            uint8_t rgb[3];
        };
        const Entry entries[] = {{0, {0, 0, 0}},       {7, {192, 192, 192}},
                                 {8, {192, 220, 192}}, {116, {0, 204, 102}},
                                 {249, {255, 0, 0}},   {255, {255, 255, 255}}};
        for (const Entry& e : entries) {
            SCOPED_TRACE(e.index);
            // A copy, because SaturatePixel changes the pixel in place and the entry is const.
            uint8_t rgb[3] = {e.rgb[0], e.rgb[1], e.rgb[2]};
            // Neutrals stay neutral at any saturation: white prints no dots.
            const bool gray = rgb[0] == rgb[1] && rgb[1] == rgb[2];
            if (c.saturation != 0 && !gray) {
                tzband::SaturatePixel(dev->saturationTable, rgb);
            }
            // The instance's tables are indexed by palette entry, the reference tables by colour
            // value. At saturation 0, entry 116 with 0, 204, 102 needs lut[1][116], lut[2][116]
            // and lut[3][116] to equal the reference's lut[1][0], lut[2][204] and lut[3][102].
            // Entry 7 is gray, so all three take the reference's lut[0][192].
            for (int channel = 0; channel < 3; ++channel) {
                EXPECT_EQ(dev->lut[1 + channel][e.index],
                          lut[gray ? 0 : 1 + channel][rgb[channel]]);
            }
        }
        EXPECT_EQ(std::memcmp(dev->lut[0], lut[0], 256), 0); // the gray table stays
        DrvDisablePDEV(handle);
    }
}

TEST_F(EnableTest, JobSettingsMarkTheMirrorAxisInRotate) {
    auto job = std::make_unique<DriverDevmode>();
    RenderSetup setup = {};
    const auto defaults = Defaults();
    ASSERT_EQ(SetGraphicsDriverInterf(printer_, name_.data(), &defaults->dm, job.get(), &setup), 1);
    EXPECT_EQ(setup.orientation, 1u);
    // The OR states that the mirror bit is added and the other bits of Rotate stay as the defaults
    // had them.
    EXPECT_EQ(job->Rotate, defaults->Rotate | 0x200u);
}

TEST_F(EnableTest, JobSettingsFailWithTheAttachError) {
    AddPrinter(TZW("/nowhere/TZ455DAT.so"));
    auto job = std::make_unique<DriverDevmode>();
    RenderSetup setup = {};
    SetLastError(0);
    EXPECT_EQ(SetGraphicsDriverInterf(printer_, name_.data(), nullptr, job.get(), &setup), 0);
    // Called directly, the step leaves the attach error in place. Through DrvEnablePDEV the same
    // missing module ends in ERROR_INVALID_PARAMETER, as AMissingDataModuleFailsTheJobSettings
    // expects.
    EXPECT_EQ(GetLastError(), tzaccess::kErrorNotAttached);
}

} // namespace
