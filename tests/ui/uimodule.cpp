/*
 * Loads the built driver UI module for each test and calls it through pointers looked up by export
 * name, so the tests exercise the binary's real exports. SetUp must succeed before the other
 * methods are of use: Devmode calls through the resolved table and Message reads strings from the
 * loaded module. Printers made during a test belong to the fixture and are released before the
 * module is.
 */
#include "uimodule.h"

namespace tzuitest {
namespace {

// The step through void (*)() is the usual way to cast between unlike function pointer types
// without a compiler warning. EXPECT rather than ASSERT lets the remaining names be looked up, so
// one run reports every missing export.
template <typename Function>
void Resolve(HMODULE module, const char* name, Function& function) {
    function =
        reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    EXPECT_NE(function, nullptr) << name;
}

} // namespace

void UiModuleTest::SetUp() {
    const WString path = tztest::ModulePath("TZ455UI");
    module_ = LoadLibraryW(path.c_str());
    // A fatal failure here skips the test body, but TearDown still runs, which is why it checks
    // module_ for null.
    ASSERT_NE(module_, nullptr) << tztest::Narrow(path) << " error " << GetLastError();
    Resolve(module_, "DrvDocumentPropertySheets", ui_.DrvDocumentPropertySheets);
    Resolve(module_, "DrvDevicePropertySheets", ui_.DrvDevicePropertySheets);
    Resolve(module_, "DrvDocumentProperties", ui_.DrvDocumentProperties);
    Resolve(module_, "DrvAdvancedDocumentProperties", ui_.DrvAdvancedDocumentProperties);
    Resolve(module_, "PrinterProperties", ui_.PrinterProperties);
    Resolve(module_, "DrvConvertDevMode", ui_.DrvConvertDevMode);
    Resolve(module_, "DrvDeviceCapabilities", ui_.DrvDeviceCapabilities);
    Resolve(module_, "DevQueryPrintEx", ui_.DevQueryPrintEx);
    Resolve(module_, "DrvPrinterEvent", ui_.DrvPrinterEvent);
    Resolve(module_, "DrvQueryColorProfile", ui_.DrvQueryColorProfile);
}

void UiModuleTest::TearDown() {
    // The printers have this module as their driver, so they go before its reference is dropped.
    printers_.clear();
    if (module_ != nullptr) {
        FreeLibrary(module_);
    }
}

tztest::TestPrinter& UiModuleTest::Printer(const char* data_module) {
    // Held by pointer, so the reference returned stays valid when later printers make the vector
    // grow.
    printers_.push_back(
        std::make_unique<tztest::TestPrinter>(data_module, tztest::TestPrinter::Interface::kBuilt));
    tztest::TestPrinter& printer = *printers_.back();
    EXPECT_NE(printer.handle(), nullptr) << printer.error();
    return printer;
}

DevmodeBuffer UiModuleTest::Devmode(tztest::TestPrinter& printer, const DEVMODEW* input) {
    DevmodeBuffer buffer(kTzDevmodeSize);
    WString name = printer.name();
    DOCUMENTPROPERTYHEADER header{sizeof header,
                                  0,
                                  printer.handle(),
                                  name.data(),
                                  const_cast<PDEVMODEW>(input),
                                  reinterpret_cast<PDEVMODEW>(buffer.data()),
                                  0,
                                  DM_COPY};
    // A null first argument asks for no user interface; the LPARAM then carries the header, whose
    // output pointer is the zeroed buffer.
    EXPECT_EQ(ui_.DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)), 1);
    return buffer;
}

WString UiModuleTest::Message(UINT id) const {
    WCHAR text[128] = {};
    // LoadStringW returns the length without the terminator, or 0 on failure. With this buffer a
    // text longer than 127 characters would come back cut.
    const int length = LoadStringW(module_, id, text, 128);
    return WString(text, static_cast<size_t>(length > 0 ? length : 0));
}

} // namespace tzuitest
