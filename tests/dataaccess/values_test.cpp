// Printer data values through the lane's spooler, under the names of the string module.
#include "client_fixture.h"

#include <winspool.h>

#include "printers.h"
#include "tzdataaccess/values.h"
#include "tzwide.h"

#ifndef _WIN32
#include "tzplatform/spooler_control.h"
#endif

#include <memory>
#include <vector>

namespace {

using namespace tzaccess;
using tzaccesstest::ClientTest;

// Each test creates its own printer and drops it afterwards; TotalBmbReadAndWrite relies on that,
// since its first read must find no value. Stored and Store talk to the spooler directly by name,
// which gives the tests a second path to check the client's reads and writes against.
class ValuesTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        printer_ = std::make_unique<tztest::TestPrinter>();
        ASSERT_NE(printer_->handle(), nullptr) << printer_->error();
    }
    void TearDown() override {
        // The printer goes before the base fixture is torn down, the reverse of SetUp.
        printer_.reset();
        ClientTest::TearDown();
    }

    HANDLE handle() const { return printer_->handle(); }

    // The value as the spooler holds it, under the name the test spells out.
    std::vector<BYTE> Stored(const char16_t* name, DWORD* type) {
        tztest::WString text(reinterpret_cast<const WCHAR*>(name));
        std::vector<BYTE> data(64);
        DWORD needed = 0;
        // Any failure gives an empty vector, be it a missing value or one over 64 bytes, so
        // callers can't tell the two apart.
        if (GetPrinterDataW(handle(), text.data(), type, data.data(), 64, &needed) != 0) {
            return {};
        }
        data.resize(needed);
        return data;
    }

    // Stores a value as an installer or another program would, past the client.
    void Store(const char16_t* name, DWORD type, const void* data, DWORD size) {
        tztest::WString text(reinterpret_cast<const WCHAR*>(name));
        // A failed assertion here ends only Store, not the test that called it.
        ASSERT_EQ(SetPrinterDataW(handle(), text.data(), type,
                                  static_cast<LPBYTE>(const_cast<void*>(data)), size),
                  static_cast<DWORD>(ERROR_SUCCESS));
    }

    std::unique_ptr<tztest::TestPrinter> printer_;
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
        // The first byte is the low byte of the id, so ids differing there store different data,
        // and a value landing under another name shows up.
        BYTE data[4] = {static_cast<BYTE>(c.id), 1, 2, 3};
        ASSERT_EQ(SetPrinterValue(handle(), c.id, data, sizeof data, REG_BINARY), 1);
        DWORD type = 0;
        EXPECT_EQ(Stored(c.name, &type), std::vector<BYTE>(data, data + 4));
        EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
        BYTE read[4] = {};
        ASSERT_EQ(GetPrinterValue(handle(), c.id, read, sizeof read), 1);
        EXPECT_EQ(read[0], data[0]);
    }
    BYTE data[4] = {};
    EXPECT_EQ(SetPrinterValue(handle(), 1800, data, sizeof data, REG_BINARY), 0) << "no name 1800";
}

TEST_F(ValuesTest, TotalBmbReadAndWrite) {
    DWORD value = 0xdeadbeef;
    EXPECT_EQ(TotalBmbValue(handle(), kReadTotalBmb, &value), 0) << "missing reads as failure";

    value = kDefaultTotalBmb;
    ASSERT_EQ(TotalBmbValue(handle(), kWriteTotalBmb, &value), 1);
    DWORD type = 0;
    // The default of 20 is stored as a four-byte little-endian number.
    EXPECT_EQ(Stored(u"TotalBMB", &type), (std::vector<BYTE>{20, 0, 0, 0}));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));

    const DWORD stored = 64;
    Store(u"TotalBMB", REG_DWORD, &stored, sizeof stored);
    // Cleared first, so the 64 can only come from the read.
    value = 0;
    ASSERT_EQ(TotalBmbValue(handle(), kReadTotalBmb, &value), 1);
    EXPECT_EQ(value, 64u);

    for (INT mode : {0, 3, -1}) {
        EXPECT_EQ(TotalBmbValue(handle(), mode, &value), 0) << "mode " << mode;
    }
}

TEST_F(ValuesTest, ShortBufferFails) {
    Store(u"Media", REG_BINARY, "12345678", 8);
    BYTE small[4] = {};
    // Eight stored bytes don't fit in four, and the read must report failure instead of success
    // with a cut value.
    EXPECT_EQ(GetPrinterValue(handle(), kValueMedia, small, sizeof small), 0);
}

#ifndef _WIN32
// A refusal needs the native spooler's control: Wine's grants an administrator every write.
TEST_F(ValuesTest, RefusedWriteFails) {
    ASSERT_TRUE(tzspool::RefuseSetPrinterData(printer_->name(), true));
    DWORD one = 1;
    EXPECT_EQ(SetPrinterValue(handle(), kValuePermission, reinterpret_cast<LPBYTE>(&one),
                              sizeof one, REG_DWORD),
              0);
    DWORD type = 0;
    // The refused write must also leave nothing behind: an empty result means that the name can't
    // be read back.
    EXPECT_TRUE(Stored(u"Permission", &type).empty());
}
#endif

} // namespace
