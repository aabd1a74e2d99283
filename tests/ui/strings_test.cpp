// The module's messages, as its users read them.
#include "uimodule.h"

#include "tzwide.h"

namespace {

using tzuitest::WString;

class StringsTest : public tzuitest::UiModuleTest {};

TEST_F(StringsTest, CarriesItsMessagesAsWritten) {
    struct Case {
        UINT id;
        const WCHAR* text;
    };
    // Texts are compared code unit by code unit, and their kana widths differ on purpose of the
    // data: 2562 spells size in full-width kana, 2569 in half-width. Normalising either the table
    // or the resource would make rows fail.
    const Case cases[] = {
        {2560, TZW("DEVMODEのｽﾍﾟｯｸﾊﾞｰｼﾞｮﾝが不正です")},
        {2561, TZW("DEVMODEのﾄﾞﾗｲﾊﾞﾊﾞｰｼﾞｮﾝが不正です")},
        {2562, TZW("DEVMODEのサイズが不正です")},
        {2563, TZW("DEVMODEの印刷方向が不正です")},
        {2564, TZW("DEVMODEのｽｹｰﾙが不正です")},
        {2565, TZW("DEVMODEのｺﾋﾟｰ部数が不正です")},
        {2566, TZW("DEVMODEのx解像度が不正です")},
        {2567, TZW("DEVMODEのｶﾗｰﾓｰﾄﾞが不正です")},
        {2568, TZW("DEVMODEのｴｸｽﾄﾗﾃﾞｰﾀがありません")},
        {2569, TZW("DEVMODEの用紙ｻｲｽﾞが不正です")},
        {2570, TZW("ﾃﾞｰﾀﾄﾞﾗｲﾊﾞをﾛｰﾄﾞできませんでした")},
        {2571, TZW("DEVMODEのy解像度が不正です")},
        {2572, TZW("DEVMODEの給紙方式が不正です")},
        {2573, TZW("DEVMODE構造体を作成できませんでした")},
        {2574, TZW("拡張DEVMODEのﾊﾟﾗﾒｰﾀが不正です")},
        {2575, TZW("DEVMODEのICMMethodが不正です")},
        {2576, TZW("DEVMODEのICMIntentが不正です")},
        {2577, TZW("DEVMODEの用紙種類が不正です")},
        {2592, TZW("ﾃﾞｰﾀﾄﾞﾗｲﾊﾞ接続失敗")},
        {2593, TZW("ｴﾝｼﾞﾝとﾃﾞｰﾀﾄﾞﾗｲﾊﾞのﾊﾞｰｼﾞｮﾝ不整合")},
    };
    for (const Case& c : cases) {
        // The loop goes on after a mismatch, so the id in the trace is what tells which of the
        // twenty rows failed.
        SCOPED_TRACE(c.id);
        // Message gives an empty string when the id has no resource, so a lost message shows up
        // here as a plain text difference.
        EXPECT_EQ(Message(c.id), WString(c.text));
    }
    // The data-access library's names come with the module.
    EXPECT_EQ(Message(0), WString(TZW("xRtlPrinterInfo")));
    EXPECT_EQ(Message(1803), WString(TZW("TotalBMB")));
}

} // namespace
