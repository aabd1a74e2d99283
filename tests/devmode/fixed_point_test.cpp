// A built DEVMODE is its own fixed point: building again from it, with it as the stored
// DEVMODE, gives the same bytes.
#include "fixture.h"

#include <cstring>
#include <functional>

namespace devmodetest {
namespace {

class FixedPoint : public DevmodeTest {};

TEST_F(FixedPoint, BuildingABuiltDevmodeChangesNothing) {
    // Each row edits a default DEVMODE before the first build. The row without a code clears
    // DM_PAPERSIZE, which leaves width and length to state the size. The damaged row overwrites
    // 22964 bytes from offset 220, just past the public part, so the first build starts from
    // garbage there.
    const struct {
        const char* what;
        std::function<void(DriverDevmode&)> change;
    } cases[] = {
        {"defaults", [](DriverDevmode&) {}},
        {"application size",
         [](DriverDevmode& d) {
             d.dm.dmPaperSize = 256;
             d.dm.dmPaperWidth = 7000;
             d.dm.dmPaperLength = 20000;
         }},
        {"size without code",
         [](DriverDevmode& d) {
             d.dm.dmFields &= ~DM_PAPERSIZE;
             d.dm.dmPaperWidth = 4500;
             d.dm.dmPaperLength = 3300;
         }},
        {"user size",
         [](DriverDevmode& d) {
             d.dm.dmPaperSize = 356;
             d.UserSizes[2] = {2000, 9000};
         }},
        {"sheet, minimised margin",
         [](DriverDevmode& d) {
             d.dm.dmDefaultSource = 0x110;
             d.MinimizeMargin = 1;
         }},
        {"16-bit mode", [](DriverDevmode& d) { d.PrintMode = 0x6141; }},
        {"damaged private part",
         [](DriverDevmode& d) { std::memset(reinterpret_cast<BYTE*>(&d) + 220, 0xA5, 22964); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto input = Defaults();
        c.change(*input);
        // The first build may correct the input, so only its output is held to the rule; it then
        // serves as both input and stored DEVMODE.
        const Devmode once = Build(input.get(), nullptr);
        const Devmode twice = Build(once.get(), once.get());
        // Comparing raw bytes also covers whatever lies behind a name's end.
        EXPECT_EQ(std::memcmp(once.get(), twice.get(), sizeof *once), 0);
    }
}

} // namespace
} // namespace devmodetest
