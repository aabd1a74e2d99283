// Wine's printer installation with the three modules: adding the printer asks the interface
// module for the printer's DEVMODE through the no-UI path, without a printer handle.
#include "uimodule.h"

#include <algorithm>
#include <vector>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;

// Wine keeps what follows a name's terminator as it pleases.
void ClearAfterTerminator(WCHAR* name, int capacity) {
    WCHAR* end = std::find(name, name + capacity, WCHAR(0));
    std::fill(end, name + capacity, WCHAR(0));
}

class InstallationTest : public tzuitest::UiModuleTest {};

TEST_F(InstallationTest, StoresTheDriversDevmodeAsThePrintersDefault) {
    tztest::TestPrinter& printer = Printer();
    ASSERT_NE(printer.handle(), nullptr);
    DWORD needed = 0;
    GetPrinterW(printer.handle(), 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(GetPrinterW(printer.handle(), 2, buffer.data(), needed, &needed));
    const DEVMODEW* stored = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->pDevMode;
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->dmSize, kTzPublicSize);
    ASSERT_EQ(stored->dmDriverExtra, kTzDriverExtra);
    const auto* bytes = reinterpret_cast<const BYTE*>(stored);
    DevmodeBuffer installed(bytes, bytes + kTzDevmodeSize);
    ClearAfterTerminator(AsDriver(installed).dm.dmDeviceName, CCHDEVICENAME);
    ClearAfterTerminator(AsDriver(installed).dm.dmFormName, CCHFORMNAME);
    EXPECT_EQ(installed, Devmode(printer));
}

} // namespace
