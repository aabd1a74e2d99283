// The device sheet's warnings, which the native platform records instead of showing.
#include "uimodule.h"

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

// With the data module at hand the sheet still has no page to show, and says nothing.
TEST_F(DeviceSheetWarningTest, FailsQuietlyWithoutItsPage) {
    const auto [answer, boxes] = Init(Printer());
    EXPECT_EQ(answer, -1);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
