// The printer's properties: the device sheet's protocol with the property sheet library.
#include "uimodule.h"

#include "tzwide.h"

namespace {

using tzuitest::WString;

class DeviceSheetTest : public tzuitest::UiModuleTest {
protected:
    // The header travels in lParamInit, where the driver looks for it whatever the reason is.
    static PROPSHEETUI_INFO Sheet(WORD reason, DEVICEPROPERTYHEADER* header) {
        PROPSHEETUI_INFO sheet{};
        sheet.cbSize = sizeof sheet;
        sheet.Version = PROPSHEETUI_INFO_VERSION;
        sheet.Reason = reason;
        sheet.lParamInit = reinterpret_cast<LPARAM>(header);
        return sheet;
    }
};

TEST_F(DeviceSheetTest, RefusesACallWithoutSheetOrHeader) {
    EXPECT_EQ(ui_.DrvDevicePropertySheets(nullptr, 0), -1);
    PROPSHEETUI_INFO sheet = Sheet(PROPSHEETUI_REASON_DESTROY, nullptr);
    // DESTROY succeeds when a header is given, as the next test shows, so the missing header alone
    // makes this fail.
    EXPECT_EQ(ui_.DrvDevicePropertySheets(&sheet, 0), -1);
}

TEST_F(DeviceSheetTest, AnswersTheHeaderResultAndDestroyReasons) {
    tztest::TestPrinter& printer = Printer();
    WString name = printer.name();
    DEVICEPROPERTYHEADER header{sizeof header, 0, printer.handle(), name.data()};

    PROPSHEETUI_INFO sheet = Sheet(PROPSHEETUI_REASON_GET_INFO_HEADER, &header);
    PROPSHEETUI_INFO_HEADER info{};
    EXPECT_EQ(ui_.DrvDevicePropertySheets(&sheet, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(info.Flags, PSUIHDRF_PROPTITLE | PSUIHDRF_NOAPPLYNOW);
    // The title is the header's own pointer and not a copy, so the name has to outlive the sheet's
    // use of it.
    EXPECT_EQ(info.pTitle, name.data());
    EXPECT_EQ(info.hInst, module_);
    EXPECT_EQ(info.IconID, ULONG_PTR(64082));

    // The same structure is reused with a new reason, and no INIT came before: these answers need
    // no state from an earlier call.
    sheet.Reason = PROPSHEETUI_REASON_SET_RESULT;
    SETRESULT_INFO result{sizeof result, 0, nullptr, CPSUI_OK};
    EXPECT_EQ(ui_.DrvDevicePropertySheets(&sheet, reinterpret_cast<LPARAM>(&result)), 1);
    EXPECT_EQ(sheet.Result, ULONG_PTR(CPSUI_OK));
    // SET_RESULT without its SETRESULT_INFO is refused, as there is no result to take over.
    EXPECT_EQ(ui_.DrvDevicePropertySheets(&sheet, 0), -1);

    sheet.Reason = PROPSHEETUI_REASON_DESTROY;
    EXPECT_EQ(ui_.DrvDevicePropertySheets(&sheet, 0), 1);
    sheet.Reason = PROPSHEETUI_REASON_GET_ICON;
    EXPECT_EQ(ui_.DrvDevicePropertySheets(&sheet, 0), -1);
}

} // namespace
