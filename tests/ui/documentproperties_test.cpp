// The document properties: the no-UI path that makes a printer's DEVMODE, the two entry
// points around it, and the document sheet's protocol with the property sheet library.
#include "uimodule.h"

#include <commctrl.h>

#include <cstring>
#include <vector>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;
using tzuitest::WString;

// Fills the output buffers, so that comparing with a fresh buffer of it proves nothing was
// written.
constexpr BYTE kUntouched = 0xCD;

class DocumentPropertiesTest : public tzuitest::UiModuleTest {
protected:
    // Runs the path without a sheet and returns the driver's answer. The header's cbOut starts at
    // 0, so a size found there afterwards was set by the call; it is copied out for tests that ask
    // for it.
    LONG NoUi(tztest::TestPrinter& printer, DEVMODEW* in, BYTE* out, DWORD mode,
              DWORD* cb_out = nullptr) {
        WString name = printer.name();
        DOCUMENTPROPERTYHEADER header{sizeof header,
                                      0,
                                      printer.handle(),
                                      name.data(),
                                      in,
                                      reinterpret_cast<PDEVMODEW>(out),
                                      0,
                                      mode};
        // A null sheet in the first argument is what selects the path without UI; the header then
        // comes in the second one, and not through lParamInit as in the sheet's protocol.
        const LONG answer =
            ui_.DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header));
        if (cb_out != nullptr) {
            *cb_out = header.cbOut;
        }
        return answer;
    }

    // The other entry point for the same work. It takes the output before the input, the reverse
    // of NoUi, and reports success as IDOK.
    LONG Properties(tztest::TestPrinter& printer, DEVMODEW* in, BYTE* out, DWORD mode) {
        WString name = printer.name();
        return ui_.DrvDocumentProperties(nullptr, printer.handle(), name.data(),
                                         reinterpret_cast<PDEVMODEW>(out), in, mode);
    }
};

// A zero mode with a buffer and DM_COPY without one are both taken as questions about the size.
// The answer is then the size itself, not 1, and the buffer given with mode 0 stays as it was.
TEST_F(DocumentPropertiesTest, TellsTheSizeWithoutWritingWhenThereIsNothingToWrite) {
    tztest::TestPrinter& printer = Printer();
    DevmodeBuffer out(kTzDevmodeSize, kUntouched);
    EXPECT_EQ(Properties(printer, nullptr, out.data(), 0), LONG(kTzDevmodeSize));
    EXPECT_EQ(Properties(printer, nullptr, nullptr, DM_COPY), LONG(kTzDevmodeSize));
    EXPECT_EQ(out, DevmodeBuffer(kTzDevmodeSize, kUntouched));
    DWORD cb_out = 0;
    EXPECT_EQ(NoUi(printer, nullptr, out.data(), 0, &cb_out), LONG(kTzDevmodeSize));
    EXPECT_EQ(cb_out, kTzDevmodeSize);
    EXPECT_EQ(NoUi(printer, nullptr, nullptr, DM_COPY, &cb_out), LONG(kTzDevmodeSize));
    EXPECT_EQ(out, DevmodeBuffer(kTzDevmodeSize, kUntouched));
}

TEST_F(DocumentPropertiesTest, WritesTheValidatedDevmodeForCopyAndUpdate) {
    tztest::TestPrinter& printer = Printer();
    DevmodeBuffer in = Devmode(printer);
    AsDriver(in).dm.dmCopies = 3;
    // An invalid scale beside a valid number of copies: the output must have 100 and 3, which
    // shows that the input is validated field by field and not replaced by the defaults.
    AsDriver(in).dm.dmScale = 401;
    for (DWORD mode : {DWORD(DM_COPY), DWORD(DM_UPDATE), DWORD(DM_COPY | DM_UPDATE)}) {
        SCOPED_TRACE(mode);
        DevmodeBuffer out(kTzDevmodeSize, kUntouched);
        DWORD cb_out = 0;
        EXPECT_EQ(NoUi(printer, &AsDriver(in).dm, out.data(), mode, &cb_out), 1);
        EXPECT_EQ(cb_out, kTzDevmodeSize);
        EXPECT_EQ(AsDriver(out).dm.dmSize, kTzPublicSize);
        EXPECT_EQ(AsDriver(out).dm.dmDriverExtra, kTzDriverExtra);
        EXPECT_EQ(AsDriver(out).dm.dmCopies, 3);
        EXPECT_EQ(AsDriver(out).dm.dmScale, 100);
        // Both entry points must give the same bytes, so a change to one that does not reach the
        // other fails here.
        DevmodeBuffer through_properties(kTzDevmodeSize, kUntouched);
        EXPECT_EQ(Properties(printer, &AsDriver(in).dm, through_properties.data(), mode), IDOK);
        EXPECT_EQ(through_properties, out);
    }
}

TEST_F(DocumentPropertiesTest, WritesNothingForOtherModes) {
    tztest::TestPrinter& printer = Printer();
    DevmodeBuffer out(kTzDevmodeSize, kUntouched);
    // The mode is not zero but has neither DM_COPY nor DM_UPDATE. The answer is therefore 1, as
    // for a write, and not the size that mode 0 gets, yet the buffer is left alone.
    EXPECT_EQ(NoUi(printer, nullptr, out.data(), DM_MODIFY | DM_NOPERMISSION), 1);
    EXPECT_EQ(out, DevmodeBuffer(kTzDevmodeSize, kUntouched));
}

// As Wine's spooler asks while it adds a printer: by name, without a handle.
TEST_F(DocumentPropertiesTest, OpensAPrinterGivenByNameOnly) {
    tztest::TestPrinter& printer = Printer();
    WString name = printer.name();
    DevmodeBuffer out(kTzDevmodeSize, kUntouched);
    // The handle is null, so the driver has to open the printer from the name. The result must
    // equal the DEVMODE the fixture gets for the same printer.
    DOCUMENTPROPERTYHEADER header{
        sizeof header, 0, nullptr, name.data(), nullptr, reinterpret_cast<PDEVMODEW>(out.data()), 0,
        DM_COPY};
    EXPECT_EQ(ui_.DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)), 1);
    EXPECT_EQ(out, Devmode(printer));
    WCHAR unknown[] = {'N', 'o', ' ', 'p', 'r', 'i', 'n', 't', 'e', 'r', 0};
    header.pszPrinterName = unknown;
    EXPECT_EQ(ui_.DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)), -1);
    // With neither a handle nor a name there is nothing to open, and the call fails as it does for
    // an unknown name.
    header.pszPrinterName = nullptr;
    EXPECT_EQ(ui_.DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)), -1);
}

TEST_F(DocumentPropertiesTest, FailsWithoutADataModule) {
    tztest::TestPrinter& printer = Printer("TZ455DAT_NOINFO");
    DevmodeBuffer out(kTzDevmodeSize, kUntouched);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(NoUi(printer, nullptr, out.data(), DM_COPY), -1);
    // Read straight after the call, before Properties can set an error of its own.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(Properties(printer, nullptr, out.data(), DM_COPY), -1);
    EXPECT_EQ(out, DevmodeBuffer(kTzDevmodeSize, kUntouched));
    // A call with neither a sheet nor a header fails too.
    EXPECT_EQ(ui_.DrvDocumentPropertySheets(nullptr, 0), -1);
}

// The property sheet library's side: it calls the sheet with each reason, and keeps the pages
// it is given (adding the one numbered `refuse_`, counted from 1, fails).
class SheetTest : public DocumentPropertiesTest {
protected:
    // Static, since the sheet calls it through a plain function pointer that carries no fixture;
    // the fields it fills are static for the same reason. It returns the number of pages so far as
    // the handle of the added page, so success is never 0, and 0 stands for a refusal or a
    // function it does not serve.
    static LONG_PTR CALLBACK Library(HANDLE, UINT function, LPARAM first, LPARAM second) {
        functions_.push_back(function);
        if (function == CPSFUNC_SET_RESULT) {
            result_ = second;
            return 1;
        }
        // The page about to be added has the number of pages kept plus one. With refuse_ at 2 the
        // first passes (0 + 1) and the second fails (1 + 1); 0 refuses none, as the number starts
        // at 1.
        if (function != CPSFUNC_ADD_HPROPSHEETPAGE ||
            static_cast<int>(pages_.size()) + 1 == refuse_) {
            return 0;
        }
        pages_.push_back(reinterpret_cast<HPROPSHEETPAGE>(first));
        return static_cast<LONG_PTR>(pages_.size());
    }

    PROPSHEETUI_INFO Sheet(WORD reason, DOCUMENTPROPERTYHEADER* header) {
        PROPSHEETUI_INFO sheet{};
        sheet.cbSize = sizeof sheet;
        sheet.Version = PROPSHEETUI_INFO_VERSION;
        sheet.Reason = reason;
        // An arbitrary value that is not null. Library ignores the handle, so nothing here ever
        // follows it.
        sheet.hComPropSheet = reinterpret_cast<HANDLE>(0x1234);
        sheet.pfnComPropSheet = Library;
        sheet.lParamInit = reinterpret_cast<LPARAM>(header);
        return sheet;
    }

    // As the library ends a sheet: its pages go, then the sheet hears of its end.
    void DestroyPages() {
        // Destroying a page runs its release, and the first page's release reports the sheet's
        // result through Library. This therefore has to come before the DESTROY reason, while the
        // sheet's state still exists.
        for (HPROPSHEETPAGE page : pages_) {
            DestroyPropertySheetPage(page);
        }
        // Forgets the handles, so that a second call cannot destroy the same pages again.
        pages_.clear();
    }

    // The static fields outlive a test, so pages, the refusal and the result of the one before
    // must be reset here. The result starts at -1, meaning that none was reported, because
    // CPSUI_CANCEL is 0 and could not be told from an empty value.
    void SetUp() override {
        DocumentPropertiesTest::SetUp();
        functions_.clear();
        pages_.clear();
        refuse_ = 0;
        result_ = -1;
    }

    static inline std::vector<UINT> functions_;
    static inline std::vector<HPROPSHEETPAGE> pages_;
    static inline int refuse_ = 0;
    static inline LPARAM result_ = -1;
};

TEST_F(SheetTest, GivesTheHeaderOfThePrintersSheet) {
    tztest::TestPrinter& printer = Printer();
    WString name = printer.name();
    DOCUMENTPROPERTYHEADER header{sizeof header, 0, printer.handle(),   name.data(), nullptr,
                                  nullptr,       0, DM_COPY | DM_PROMPT};
    PROPSHEETUI_INFO sheet = Sheet(PROPSHEETUI_REASON_GET_INFO_HEADER, &header);
    PROPSHEETUI_INFO_HEADER info{};
    info.cbSize = sizeof info;
    EXPECT_EQ(ui_.DrvDocumentPropertySheets(&sheet, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(info.Flags, PSUIHDRF_PROPTITLE | PSUIHDRF_NOAPPLYNOW);
    EXPECT_EQ(info.pTitle, name.data());
    EXPECT_EQ(info.hInst, module_);
    EXPECT_EQ(info.IconID, ULONG_PTR(64082));
    // The header reason needs a structure to fill; without one it is refused.
    EXPECT_EQ(ui_.DrvDocumentPropertySheets(&sheet, 0), -1);
}

TEST_F(SheetTest, AddsThreePagesAndReportsCancelWhenNoneApplied) {
    tztest::TestPrinter& printer = Printer();
    WString name = printer.name();
    DevmodeBuffer out(kTzDevmodeSize, kUntouched);
    DOCUMENTPROPERTYHEADER header{sizeof header,
                                  0,
                                  printer.handle(),
                                  name.data(),
                                  nullptr,
                                  reinterpret_cast<PDEVMODEW>(out.data()),
                                  0,
                                  DM_COPY | DM_PROMPT};
    PROPSHEETUI_INFO init = Sheet(PROPSHEETUI_REASON_INIT, &header);
    EXPECT_EQ(ui_.DrvDocumentPropertySheets(&init, 0), 1);
    // UserData ties the later calls to the state made at INIT, so it must be set on success.
    EXPECT_NE(init.UserData, 0u);
    EXPECT_EQ(init.Result, 0u);
    EXPECT_EQ(pages_.size(), 3u);
    DestroyPages();
    EXPECT_EQ(result_, CPSUI_CANCEL) << "the first page's release reports the result";
    // Copied from init to carry its UserData along; a sheet made afresh by Sheet would not have
    // it.
    PROPSHEETUI_INFO destroy = init;
    destroy.Reason = PROPSHEETUI_REASON_DESTROY;
    EXPECT_EQ(ui_.DrvDocumentPropertySheets(&destroy, 0), 1);
    // The mode includes DM_COPY, but a cancelled sheet must not write the output.
    EXPECT_EQ(out, DevmodeBuffer(kTzDevmodeSize, kUntouched));
    // The document sheet answers neither reason, even with a valid header, whereas the device
    // sheet does take SET_RESULT.
    for (WORD reason : {WORD(PROPSHEETUI_REASON_SET_RESULT), WORD(PROPSHEETUI_REASON_GET_ICON)}) {
        PROPSHEETUI_INFO other = Sheet(reason, &header);
        EXPECT_EQ(ui_.DrvDocumentPropertySheets(&other, 0), -1) << reason;
    }
    PROPSHEETUI_INFO no_header = Sheet(PROPSHEETUI_REASON_INIT, nullptr);
    EXPECT_EQ(ui_.DrvDocumentPropertySheets(&no_header, 0), -1);
}

TEST_F(SheetTest, ASheetWhosePageCannotBeAddedFailsCleanly) {
    tztest::TestPrinter& printer = Printer();
    WString name = printer.name();
    DevmodeBuffer out(kTzDevmodeSize, kUntouched);
    DOCUMENTPROPERTYHEADER header{sizeof header,
                                  0,
                                  printer.handle(),
                                  name.data(),
                                  nullptr,
                                  reinterpret_cast<PDEVMODEW>(out.data()),
                                  0,
                                  DM_COPY | DM_PROMPT};
    // Refusing the first, second and third page in turn makes INIT fail with 0, 1 and 2 pages
    // already added, which are different amounts of work to undo.
    for (int refused : {1, 2, 3}) {
        SCOPED_TRACE(refused);
        refuse_ = refused;
        result_ = -1;
        PROPSHEETUI_INFO init = Sheet(PROPSHEETUI_REASON_INIT, &header);
        EXPECT_EQ(ui_.DrvDocumentPropertySheets(&init, 0), -1);
        // A failed INIT leaves no state behind, so there is no DESTROY call in this test.
        EXPECT_EQ(init.UserData, 0u);
        EXPECT_EQ(pages_.size(), static_cast<size_t>(refused - 1));
        // The pages accepted before the refusal still belong to the library and are released after
        // the sheet's state is gone. Their release must not use that state, and result_ staying at
        // -1 shows that it reports nothing.
        DestroyPages();
        EXPECT_EQ(result_, -1) << "the freed sheet reports nothing";
    }
    EXPECT_EQ(out, DevmodeBuffer(kTzDevmodeSize, kUntouched));
}

} // namespace
