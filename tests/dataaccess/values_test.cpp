// Printer data values through the native spooler, under the names of the string module.
#include "client_fixture.h"

#include <winspool.h>

#include "tzdataaccess/values.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <vector>

namespace {

using namespace tzaccess;
using tzaccesstest::ClientTest;
using tzspool::Text;

class ValuesTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        ASSERT_TRUE(tzspool::AddPrinter(name_, {TZW("TZ-455Pro"), Text(), Text(), Text(), Text()}));
        ASSERT_TRUE(OpenPrinterW(name_.data(), &printer_, nullptr));
    }
    void TearDown() override {
        ClosePrinter(printer_);
        tzspool::RemoveAllPrinters();
        ClientTest::TearDown();
    }

    // The value as the spooler holds it, under the name the test spells out.
    std::vector<BYTE> Stored(const char16_t* name, DWORD* type) {
        Text text(name);
        std::vector<BYTE> data(64);
        DWORD needed = 0;
        if (GetPrinterDataW(printer_, text.data(), type, data.data(), 64, &needed) != 0) {
            return {};
        }
        data.resize(needed);
        return data;
    }

    Text name_ = TZW("Plotter with values");
    HANDLE printer_ = nullptr;
};

TEST_F(ValuesTest, NamesComeFromTheStringTable) {
    struct Case {
        UINT id;
        const char16_t* name;
    };
    const Case cases[] = {
        {kValuePermission, u"Permission"},     {kValueMedia, u"Media"},
        {kValuePaperType, u"PaperType"},       {kValueMargin, u"Margin"},
        {kValueRollSaveMode, u"RollSaveMode"}, {kValueDevHalfTone, u"DevHalfTone"},
        {kValueCsColors, u"CsColors"},         {kValueColorMonitor, u"ColorMonitor"},
        {kValueCasette1, u"Casette1"},         {kValueCasette2, u"Casette2"},
        {kValueTotalBmb, u"TotalBMB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        BYTE data[4] = {static_cast<BYTE>(c.id), 1, 2, 3};
        ASSERT_EQ(SetPrinterValue(printer_, c.id, data, sizeof data, REG_BINARY), 1);
        DWORD type = 0;
        EXPECT_EQ(Stored(c.name, &type), std::vector<BYTE>(data, data + 4));
        EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
        BYTE read[4] = {};
        ASSERT_EQ(GetPrinterValue(printer_, c.id, read, sizeof read), 1);
        EXPECT_EQ(read[0], data[0]);
    }
    BYTE data[4] = {};
    EXPECT_EQ(SetPrinterValue(printer_, 1800, data, sizeof data, REG_BINARY), 0) << "no name 1800";
}

TEST_F(ValuesTest, TotalBmbReadAndWrite) {
    DWORD value = 0xdeadbeef;
    EXPECT_EQ(TotalBmbValue(printer_, kReadTotalBmb, &value), 0) << "missing reads as failure";

    value = kDefaultTotalBmb;
    ASSERT_EQ(TotalBmbValue(printer_, kWriteTotalBmb, &value), 1);
    DWORD type = 0;
    EXPECT_EQ(Stored(u"TotalBMB", &type), (std::vector<BYTE>{20, 0, 0, 0}));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));

    ASSERT_TRUE(tzspool::SetDwordValue(name_, TZW("TotalBMB"), 64));
    value = 0;
    ASSERT_EQ(TotalBmbValue(printer_, kReadTotalBmb, &value), 1);
    EXPECT_EQ(value, 64u);

    for (INT mode : {0, 3, -1}) {
        EXPECT_EQ(TotalBmbValue(printer_, mode, &value), 0) << "mode " << mode;
    }
}

TEST_F(ValuesTest, RefusedWriteAndShortBufferFail) {
    ASSERT_TRUE(tzspool::RefuseSetPrinterData(name_, true));
    DWORD one = 1;
    EXPECT_EQ(SetPrinterValue(printer_, kValuePermission, reinterpret_cast<LPBYTE>(&one),
                              sizeof one, REG_DWORD),
              0);
    DWORD type = 0;
    EXPECT_TRUE(Stored(u"Permission", &type).empty());

    ASSERT_TRUE(tzspool::SetValue(name_, TZW("Media"), REG_BINARY, "12345678", 8));
    BYTE small[4] = {};
    EXPECT_EQ(GetPrinterValue(printer_, kValueMedia, small, sizeof small), 0);
}

} // namespace
