// The printer's stored DEVMODE as the spooler keeps it (native spooler).
#include "fixture.h"

#include <winspool.h>

#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace devmodetest {
namespace {

// Checks when the builder takes values from the DEVMODE stored with a printer. Each test gets a
// printer registered with the spooler and an open handle to it, stores a DEVMODE under the
// printer's name, and builds through that handle with or without permission to use the stored one.
// The handle is closed before the printers are removed.
class StoredDevmodes : public DevmodeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(tzspool::AddPrinter(
            name_, {TZW("TZ-455Pro"), TZW("TZ455GFX"), TZW("TZ455DAT"), TZW("TZ455UI"), TZW("")}));
        ASSERT_TRUE(OpenPrinterW(name_.data(), &printer_, nullptr));
    }
    void TearDown() override {
        ClosePrinter(printer_);
        tzspool::RemoveAllPrinters();
    }

    Devmode BuildWithPrinter(const DriverDevmode* in, BOOL use_stored) {
        auto out = std::make_unique<DriverDevmode>();
        PrinterInfoRec info = Info();
        tzaccess::FormsList forms{};
        // A null input must reach the builder as a null pointer, hence the test before taking the
        // address of the dm member.
        EXPECT_EQ(tzaccess::BuildDevmode(out.get(), in != nullptr ? &in->dm : nullptr, printer_,
                                         Wide("TZ-455Pro").c_str(), &info, &forms, use_stored),
                  1);
        tzaccess::FreeForms(&forms);
        return out;
    }

    tzspool::Text name_ = TZW("Plotter with defaults");
    HANDLE printer_ = nullptr;
};

TEST_F(StoredDevmodes, TakenOnlyWhenAskedForAndOfThisLayout) {
    auto stored = Defaults();
    stored->dm.dmOrientation = 2;
    stored->PassIndex = 3;
    ASSERT_TRUE(tzspool::SetStoredDevmode(name_, &stored->dm));
    auto input = Defaults();
    // Three sources give three different results for PassIndex: the input's 9 is rejected, the
    // stored DEVMODE has 3, and the default is 0.
    input->PassIndex = 9; // invalid: the stored value instead

    EXPECT_EQ(BuildWithPrinter(nullptr, TRUE)->dm.dmOrientation, 2);
    EXPECT_EQ(BuildWithPrinter(input.get(), TRUE)->PassIndex, 3u);
    EXPECT_EQ(BuildWithPrinter(input.get(), FALSE)->PassIndex, 0u);

    // Each entry differs from the driver's sizes, 220 and 22964, in just one number, by one byte
    // in the private part or four in the public part.
    const struct {
        const char* what;
        WORD size;
        WORD extra;
    } foreign[] = {{"longer private part", 220, 22965},
                   {"shorter private part", 220, 22963},
                   {"longer public part", 224, 22964}};
    for (const auto& f : foreign) {
        SCOPED_TRACE(f.what);
        stored->dm.dmSize = f.size;
        stored->dm.dmDriverExtra = f.extra;
        std::vector<BYTE> bytes(size_t{f.size} + f.extra);
        // The smaller size limits the copy, so it neither reads past the structure for the longer
        // layouts nor writes past the buffer for the shorter one.
        std::memcpy(bytes.data(), stored.get(), std::min(bytes.size(), sizeof *stored));
        ASSERT_TRUE(tzspool::SetStoredDevmode(name_, reinterpret_cast<DEVMODEW*>(bytes.data())));
        // The stored orientation is still 2, so a result of 1 shows that the DEVMODE was passed
        // over.
        EXPECT_EQ(BuildWithPrinter(nullptr, TRUE)->dm.dmOrientation, 1);
    }
}

TEST_F(StoredDevmodes, PrinterWithoutOne) {
    ASSERT_TRUE(tzspool::SetStoredDevmode(name_, nullptr));
    const Devmode built = BuildWithPrinter(nullptr, TRUE);
    const Devmode defaults = Defaults();
    EXPECT_EQ(std::memcmp(built.get(), defaults.get(), sizeof *built), 0);
}

} // namespace
} // namespace devmodetest
