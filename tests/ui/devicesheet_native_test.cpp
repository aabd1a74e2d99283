// The device sheet natively: its warnings, which the platform records instead of showing, its
// Version page, and the permission probe of PrinterProperties, whose sheet the stand-in closes.
#include "sheettest.h"

#include "tzplatform/dialog_control.h"
#include "tzplatform/user_control.h"
#include "tzwide.h"

namespace {

using tzuitest::WString;

class DeviceSheetWarningTest : public tzuitest::UiModuleTest {
protected:
    // The sheet's INIT for the printer: its answer and the boxes it showed.
    std::pair<LONG, std::vector<tzuser::MessageBoxRecord>> Init(tztest::TestPrinter& printer) {
        tzuser::ClearMessageBoxes();
        DEVICEPROPERTYHEADER header{sizeof header, 0, printer.handle(), nullptr};
        PROPSHEETUI_INFO sheet{};
        sheet.cbSize = sizeof sheet;
        sheet.Reason = PROPSHEETUI_REASON_INIT;
        sheet.lParamInit = reinterpret_cast<LPARAM>(&header);
        const LONG answer = ui_.DrvDevicePropertySheets(&sheet, 0);
        EXPECT_EQ(sheet.UserData, 0u);
        return {answer, tzuser::MessageBoxes()};
    }
};

TEST_F(DeviceSheetWarningTest, WarnsWhyTheDataModuleCannotServeTheSheet) {
    struct Case {
        const char* module;
        const WCHAR* text;
    };
    const Case cases[] = {
        {"TZ455DAT_NOINFO", TZW("ﾃﾞｰﾀﾄﾞﾗｲﾊﾞ接続失敗")},
        {"TZ455DAT_V400", TZW("ｴﾝｼﾞﾝとﾃﾞｰﾀﾄﾞﾗｲﾊﾞのﾊﾞｰｼﾞｮﾝ不整合")},
        {"TZ455DAT_V310", TZW("ｴﾝｼﾞﾝとﾃﾞｰﾀﾄﾞﾗｲﾊﾞのﾊﾞｰｼﾞｮﾝ不整合")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        const auto [answer, boxes] = Init(Printer(c.module));
        EXPECT_EQ(answer, -1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_FALSE(boxes[0].has_caption);
        EXPECT_EQ(boxes[0].type, UINT(MB_ICONWARNING));
        EXPECT_EQ(boxes[0].text, WString(c.text));
    }
}

TEST_F(DeviceSheetWarningTest, WarnsWhenTheDataFileIsGone) {
    tztest::TestPrinter& printer = Printer();
    ASSERT_TRUE(printer.LoseDataFile());
    const auto [answer, boxes] = Init(printer);
    EXPECT_EQ(answer, -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, WString(TZW("ﾃﾞｰﾀﾄﾞﾗｲﾊﾞ接続失敗")));
}

class VersionPageTest : public tzuitest::SheetPageTest {};

// The sheet's only page tells the product, its version and maker; OK is the sheet's own.
TEST_F(VersionPageTest, ShowsTheProductItsVersionAndMaker) {
    tztest::TestPrinter& printer = SheetPrinter();
    std::vector<HWND> pages;
    std::vector<tzuser::ControlRecord> texts;
    tzuser::ControlRecord ok;
    WString caption;
    tzuser::PushSheetScript([&](HWND sheet) {
        pages = tzuser::SheetPages(sheet);
        HWND page = tzuser::ShowPage(sheet, 0);
        WCHAR title[16] = {};
        GetWindowTextW(page, title, 16);
        caption = title;
        for (int id : {14000, 14001, 14002, 14003}) {
            texts.push_back(tzuser::Control(page, id));
        }
        ok = tzuser::Control(page, IDOK);
        EXPECT_TRUE(tzuser::PressOk(sheet));
    });
    tzuser::ClearMessageBoxes();
    // Nothing on the page reports a result, so the sheet ends as cancelled.
    EXPECT_FALSE(ui_.PrinterProperties(nullptr, printer.handle()));
    EXPECT_TRUE(tzuser::MessageBoxes().empty());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(caption, WString(TZW("Version")));
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(
        texts[0].text,
        WString(TZW("Velmor 5580 (TZ-455Pro) Printer Driver\nfor Windows 2000, Windows XP and "
                    "Windows Vista")));
    EXPECT_EQ(texts[1].text, WString(TZW("Kesto Corporation\n")));
    EXPECT_EQ(texts[2].text, WString(TZW("Version 3.00")));
    EXPECT_EQ(texts[3].text,
              WString(TZW("Copyright © Kesto Corporation, March 2008. All rights reserved.")));
    EXPECT_TRUE(ok.exists);
    EXPECT_FALSE(ok.visible);
}

// The version word's high byte, then its low byte as two decimal digits.
TEST_F(VersionPageTest, ShowsTheVersionWord) {
    struct Case {
        const char* module;
        const char16_t* shown;
    };
    for (const Case& c :
         {Case{"TZ455DAT", u"Version 3.00"}, Case{"TZ455DAT_V30F", u"Version 3.15"}}) {
        SCOPED_TRACE(c.module);
        tztest::TestPrinter& printer = Printer(c.module);
        WString shown;
        tzuser::PushSheetScript([&](HWND sheet) {
            shown = tzuser::Control(tzuser::ShowPage(sheet, 0), 14002).text;
            tzuser::PressOk(sheet);
        });
        ui_.PrinterProperties(nullptr, printer.handle());
        EXPECT_EQ(shown, WString(c.shown));
    }
}

// Printer properties write "Permission" to learn whether the user may change the printer.
TEST_F(DeviceSheetWarningTest, PrinterPropertiesProbesThePermission) {
    tztest::TestPrinter& printer = Printer();
    EXPECT_FALSE(ui_.PrinterProperties(nullptr, printer.handle()));
    WCHAR value_name[] = TZW("Permission");
    DWORD type = 0;
    DWORD value = 0;
    DWORD needed = 0;
    ASSERT_EQ(GetPrinterDataW(printer.handle(), value_name, &type, reinterpret_cast<LPBYTE>(&value),
                              sizeof value, &needed),
              DWORD(ERROR_SUCCESS));
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(value, 1u);
}

} // namespace
