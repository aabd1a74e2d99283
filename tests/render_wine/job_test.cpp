// An empty two-page job under Wine: the driver installed as a printer of Wine's spooler with a
// file port (the render and data modules, and the stand-in of the tests for the interface
// module, which Wine's spooler asks for document properties while it adds the printer), the
// render module's second link driven by the host playing GDI, and the bytes in the port's
// file compared with what the native lane's job holds.
#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include "expected_job.h"
#include "modules.h"
#include "tzgdi/control.h"
#include "tzhost/host.h"
#include "tzhost/jobdevmode.h"
#include "tzwide.h"

#include <memory>

namespace {

using tztest::WString;
using namespace tzhosttest;

const WString kDriver = TZW("TZ-455Pro");
// The expected titles below spell this name again in narrow characters, so the two must change
// together.
const WString kPrinter = TZW("TZ-455Pro on Wine");

// Takes the path of the running test program and cuts it just after its last slash or backslash,
// so the file is looked for in the program's own folder. Without any separator, npos + 1 wraps to
// 0 and the file name stands alone.
WString Beside(const WString& file) {
    WCHAR path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    WString dir(path, n);
    dir.resize(dir.find_last_of(TZW("\\/")) + 1);
    return dir + file;
}

// GetTempPathW ends its path with a backslash and returns the length without the terminator, so
// the name can follow directly.
WString TempFile(const WString& name) {
    WCHAR dir[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, dir);
    return WString(dir, n) + name;
}

// A file that cannot be opened reads as empty, which the tests see as a mismatch, since the bytes
// they expect are never empty.
std::string ReadAll(const WString& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string bytes;
    if (file == INVALID_HANDLE_VALUE) {
        return bytes;
    }
    char chunk[4096];
    DWORD read = 0;
    // At the end of the file ReadFile succeeds with zero bytes, so both conditions are needed to
    // stop.
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) {
        bytes.append(chunk, read);
    }
    CloseHandle(file);
    return bytes;
}

// The port rewrites its file from the start without truncating it: empty it first.
void Truncate(const WString& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

class WineJob : public ::testing::Test {
protected:
    // The order matters: AddPrinterW refers to the driver and the port by name, so both are set up
    // before the printer is created, and the printer must exist before it is opened.
    void SetUp() override {
        port_ = TempFile(TZW("tz455-wine-job.prn"));
        Truncate(port_);
        InstallDriver();
        AddFilePort();
        CreatePrinter();
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter.c_str()), &printer_, nullptr));
    }
    // Runs even when SetUp stopped at a failed assertion, so the handle may still be null. The
    // driver and the port stay installed; only the printer goes.
    void TearDown() override {
        if (printer_ != nullptr) {
            ClosePrinter(printer_);
        }
        DeleteTestPrinter();
    }

    // Registers the three modules under their full build paths; APD_COPY_FROM_DIRECTORY lets the
    // spooler copy them from there instead of expecting them in its driver folder. The strings are
    // local variables because the structure only points at them, and they must outlive the call.
    void InstallDriver() {
        WString render = tztest::ModulePath("TZ455GFX");
        WString data = tztest::ModulePath("TZ455DAT");
        WString ui = tztest::ModulePath("TZSPOOLUI");
        WString environment = TZW("Windows NT x86");
        DRIVER_INFO_3W info = {};
        info.cVersion = 3;
        info.pName = const_cast<LPWSTR>(kDriver.c_str());
        info.pEnvironment = environment.data();
        info.pDriverPath = render.data();
        info.pDataFile = data.data();
        info.pConfigFile = ui.data();
        ASSERT_TRUE(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&info),
                                        APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY))
            << GetLastError();
    }

    // A local port is added through the monitor's Xcv handle, which has to be opened with the
    // right to administer the server.
    void AddFilePort() {
        WString monitor = TZW(",XcvMonitor Local Port");
        PRINTER_DEFAULTSW access = {nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
        HANDLE xcv = nullptr;
        ASSERT_TRUE(OpenPrinterW(monitor.data(), &xcv, &access)) << GetLastError();
        DWORD needed = 0;
        DWORD status = 0;
        // The size is in bytes and includes the terminator: a name of 30 characters is passed as
        // 62 bytes. The status is not checked, so a port that is already there does not stop the
        // test.
        XcvDataW(xcv, TZW("AddPort"), reinterpret_cast<PBYTE>(port_.data()),
                 static_cast<DWORD>((port_.size() + 1) * sizeof(WCHAR)), nullptr, 0, &needed,
                 &status);
        ClosePrinter(xcv);
    }

    // Deletes the printer first, because AddPrinterW refuses a name that is already taken, as
    // after an interrupted run.
    void CreatePrinter() {
        DeleteTestPrinter();
        WString processor = TZW("winprint");
        WString datatype = TZW("RAW");
        PRINTER_INFO_2W info = {};
        info.pPrinterName = const_cast<LPWSTR>(kPrinter.c_str());
        info.pPortName = port_.data();
        info.pDriverName = const_cast<LPWSTR>(kDriver.c_str());
        info.pPrintProcessor = processor.data();
        info.pDatatype = datatype.data();
        HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
        ASSERT_NE(added, nullptr) << GetLastError();
        ClosePrinter(added);
    }

    // A printer that cannot be opened is taken as absent and left alone. DeletePrinter does not
    // close the handle, so it is closed separately.
    static void DeleteTestPrinter() {
        HANDLE printer = nullptr;
        PRINTER_DEFAULTSW access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
        if (OpenPrinterW(const_cast<LPWSTR>(kPrinter.c_str()), &printer, &access)) {
            DeletePrinter(printer);
            ClosePrinter(printer);
        }
    }

    // Both the name of the port and the path of the file that receives the job.
    WString port_;
    HANDLE printer_ = nullptr;
};

TEST_F(WineJob, TwoEmptyPagesReachThePortAsOnTheNativeLane) {
    // Declared outside the block, because the expected bytes are built while the driver is loaded
    // but compared after the device context and the driver are gone.
    std::string expected;
    {
        const tzhost::RenderDriver driver(Beside(TZW("TZ455GFX.dll")));
        const auto job = tzhost::BuildJobDevmode(printer_, driver.Module(), {});
        tzhost::PrinterDc dc(driver, printer_, &job->dm, kPrinter);
        EXPECT_EQ(tzhost::PrintEmptyPages(dc, TZW("Plan"), 2), 2);
        // The title's count comes from the names: 17 characters of printer, 4 of document and 4
        // more give "*CT25,". The mask 0x200 is bit 9, the mirror axis.
        const std::string page = Sentence(*job, 0x200) + Title("TZ-455Pro on Wine", "Plan") +
                                 kA4Scaling + kVectorSetup + ";PG;";
        expected = page + page;
    }
    EXPECT_EQ(TzGdiLiveObjects(), 0u);
    EXPECT_EQ(ReadAll(port_), expected);
}

TEST_F(WineJob, AStrokedLineReachesThePortAsOnTheNativeLane) {
    std::string expected;
    {
        const tzhost::RenderDriver driver(Beside(TZW("TZ455GFX.dll")));
        tzhost::JobOptions options;
        options.monochrome = true;
        const auto job = tzhost::BuildJobDevmode(printer_, driver.Module(), options);
        tzhost::PrinterDc dc(driver, printer_, &job->dm, kPrinter);
        tzhost::Scene scene;
        scene.MoveTo(0, 0);
        // 720 dots at 720 dpi are one inch, or 25.4 mm; at 40 plotter units per millimetre that
        // makes the 1016 units in the expected line.
        scene.LineTo(720, 0, tzhost::Rgb{0, 0, 0});
        EXPECT_EQ(tzhost::PrintPages(dc, TZW("Plan"), 1, scene, {}), 1);
        expected = Sentence(*job, 0x200) + Title("TZ-455Pro on Wine", "Plan") + kA4Scaling +
                   kVectorSetup + kBlackInchLine + ";PG;";
    }
    EXPECT_EQ(TzGdiLiveObjects(), 0u);
    EXPECT_EQ(ReadAll(port_), expected);
}

} // namespace
