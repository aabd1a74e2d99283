/*
 * Checks the lookups over a forms list without a client or a data module: the list is a small
 * vector rebuilt for each test. The plain lookups by index, code, size and name come first, then
 * FormFromDevmode, which tries code, size and name according to the fields a DEVMODEW declares.
 * FormFromApplicationSize holds a custom size against the printer's limits, and WriteForm goes the
 * other way, from a form into a DEVMODEW. On failure FormByIndex leaves the caller's record alone,
 * while the two DEVMODEW lookups clear it.
 */
#include "tzdataaccess/forms.h"

#include <gtest/gtest.h>

#include "records.h"
#include "tzwide.h"

#include <string>
#include <vector>

namespace {

using namespace tzaccess;
using namespace tzaccesstest;
using WText = std::basic_string<WCHAR>;

WText Name(const FormRec& form) {
    return WText(form.name);
}

// A slice of the shipped papers: standard sizes, then the user sizes, "By Application" last.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        forms_ = {
            Form(u"A1 (594x841mm)", 5940, 8410, 258),
            Form(u"A3 (297x420mm)", 2970, 4200, 260),
            Form(u"A4 (210x297mm)", 2100, 2970, 261),
            Form(u"User Size 1", 5000, 5000, 354, kUserSizeKind),
            Form(u"User Size 2", 5000, 5000, 355, kUserSizeKind),
            Form(u"By Application", 5000, 5000, 256, kUserSizeKind),
        };
        // The list borrows the vector's storage, so forms_ must not grow after this. In return,
        // changes made through list_ can be read in forms_.
        list_ = {static_cast<DWORD>(forms_.size()), 1, forms_.data()};
        // The limits use the unit of the forms, tenths of a millimetre: A4 is 2100 wide for 210
        // mm, so this printer takes widths from 150 to 1080 mm.
        info_.maxPaperWidth = 10800;
        info_.maxPaperLength = 180000;
        info_.minPaperWidth = 1500;
        info_.minPaperLength = 1500;
    }

    DEVMODEW Devmode(DWORD fields, short code, short width, short length, const char16_t* name) {
        DEVMODEW devmode{};
        devmode.dmSize = sizeof devmode;
        devmode.dmFields = fields;
        devmode.dmPaperSize = code;
        devmode.dmPaperWidth = width;
        devmode.dmPaperLength = length;
        // Copies up to CCHFORMNAME characters, which is 32. A name of that length or more fills
        // the array and leaves no terminator, which two tests below make use of.
        for (int i = 0; name != nullptr && name[i] != 0 && i < CCHFORMNAME; ++i) {
            devmode.dmFormName[i] = static_cast<WCHAR>(name[i]);
        }
        return devmode;
    }

    std::vector<FormRec> forms_;
    FormsList list_{};
    PrinterInfoRec info_{};
};

TEST_F(FormsTest, ByIndexCountsFromOne) {
    struct Case {
        DWORD n;
        INT found;
        const char16_t* name;
    };
    // Both 0 and 1 give the first form; 6 is the last and 7 the first index past the end.
    const Case cases[] = {
        {0, 1, u"A1 (594x841mm)"}, {1, 1, u"A1 (594x841mm)"}, {3, 1, u"A4 (210x297mm)"},
        {6, 1, u"By Application"}, {7, 0, u"untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        FormRec form = Form(u"untouched", 1, 1, 1);
        EXPECT_EQ(FormByIndex(&list_, c.n, &form), c.found);
        // On Windows WCHAR is wchar_t, a separate type of the same 16 bits as char16_t, so the
        // literal is read through a cast.
        EXPECT_EQ(Name(form), WText(reinterpret_cast<const WCHAR*>(c.name)));
    }
    const FormsList empty{};
    FormRec form{};
    // Index 0 means the first form, but an empty list has none, so even that fails.
    EXPECT_EQ(FormByIndex(&empty, 0, &form), 0);
}

TEST_F(FormsTest, ByCodeSizeAndName) {
    FormRec form{};
    EXPECT_EQ(FormByCode(&list_, 260, &form), 1);
    EXPECT_EQ(form.width, 2970);
    EXPECT_EQ(FormByCode(&list_, 262, &form), 0);

    EXPECT_EQ(FormBySize(&list_, 2100, 2970, &form), 1);
    EXPECT_EQ(form.paperCode, 261);
    EXPECT_EQ(FormBySize(&list_, 2970, 2100, &form), 0) << "sides are not swapped here";
    EXPECT_EQ(FormBySize(&list_, 5000, 5000, &form), 1);
    EXPECT_EQ(form.paperCode, 354) << "the first of equal sizes";

    const WText a3 = TZW("A3 (297x420mm)");
    EXPECT_EQ(FormByName(&list_, a3.c_str(), &form), 1);
    EXPECT_EQ(form.paperCode, 260);
    // Names have to match exactly: another case, a trailing blank or just the beginning of a name
    // is not enough.
    for (const WCHAR* other : {TZW("a3 (297x420mm)"), TZW("A3 (297x420mm) "), TZW("A3")}) {
        EXPECT_EQ(FormByName(&list_, other, &form), 0);
    }
}

TEST_F(FormsTest, LastUserFormAndUpdate) {
    FormRec form{};
    ASSERT_EQ(LastUserForm(&list_, &form), 1);
    // There are three user forms, 354, 355 and 256, and the one nearest the end must win.
    EXPECT_EQ(form.paperCode, 256);

    const UserSize sizes[] = {{3000, 4000}, {6000, 12000}, {7000, 7000}};
    // The table has three rows but the call passes 2, so 7000 x 7000 must not reach index 5. Rows
    // are matched to user forms in order, so row 0 goes to index 3, past the standard sizes.
    UpdateUserForms(&list_, sizes, 2);
    EXPECT_EQ(forms_[3].width, 3000);
    EXPECT_EQ(forms_[3].length, 4000);
    EXPECT_EQ(forms_[4].width, 6000);
    EXPECT_EQ(forms_[4].length, 12000);
    EXPECT_EQ(forms_[5].width, 5000) << "only the first n user forms";
    EXPECT_EQ(forms_[2].width, 2100) << "standard forms keep their size";

    std::vector<FormRec> standard(forms_.begin(), forms_.begin() + 3);
    const FormsList no_user{3, 1, standard.data()};
    EXPECT_EQ(LastUserForm(&no_user, &form), 0);
}

TEST_F(FormsTest, FromDevmodeTriesDeclaredFieldsInOrder) {
    constexpr DWORD kSize = DM_PAPERWIDTH | DM_PAPERLENGTH;
    constexpr DWORD kAll = DM_PAPERSIZE | kSize | DM_FORMNAME;
    struct Case {
        const char* what;
        DEVMODEW devmode;
        INT found;
        WORD code;
    };
    // The rows make the earlier attempts fail in turn. With all fields declared, code 258 wins
    // over a size that fits A4 and a name that fits A3; the unknown code 999 lets the size win
    // with 261; a size of 1 x 1 then leaves the name, 260.
    const Case cases[] = {
        {"code first", Devmode(kAll, 258, 2100, 2970, u"A3 (297x420mm)"), 1, 258},
        {"size when the code is unknown", Devmode(kAll, 999, 2100, 2970, u"A3 (297x420mm)"), 1,
         261},
        {"size with the sides swapped", Devmode(kSize, 0, 4200, 2970, nullptr), 1, 260},
        {"name last", Devmode(kAll, 999, 1, 1, u"A3 (297x420mm)"), 1, 260},
        {"only the name declared", Devmode(DM_FORMNAME, 258, 2100, 2970, u"A3 (297x420mm)"), 1,
         260},
        {"width without length is not a size", Devmode(DM_PAPERWIDTH, 0, 2100, 2970, nullptr), 0,
         0},
        {"code not declared", Devmode(0, 258, 0, 0, nullptr), 0, 0},
        {"nothing matches", Devmode(kAll, 999, 1, 1, u"Letter"), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old values make it visible that a failed call clears the record: code 9 has to
        // become 0 and the name empty.
        FormRec form = Form(u"stale", 9, 9, 9);
        // FormBySize compares the sides as given, so the swap has to be tried by this call: 4200 x
        // 2970 is found as the 2970 x 4200 form, code 260.
        EXPECT_EQ(FormFromDevmode(&c.devmode, &list_, &form), c.found);
        EXPECT_EQ(form.paperCode, c.code);
        if (!c.found) {
            EXPECT_EQ(Name(form), WText()) << "zero-filled";
        }
    }
}

TEST_F(FormsTest, FromDevmodeReadsAFullLengthFormName) {
    std::vector<FormRec> forms = {Form(u"0123456789012345678901234567890123", 100, 100, 300)};
    const FormsList list{1, 1, forms.data()};
    // This name takes all 32 places of dmFormName, so the reader must stop by count or it would
    // run into the next field. The form's 34 characters begin with the same 32, and such a partial
    // match must be refused.
    DEVMODEW devmode = Devmode(DM_FORMNAME, 0, 0, 0, u"01234567890123456789012345678901");
    FormRec form{};
    EXPECT_EQ(FormFromDevmode(&devmode, &list, &form), 0)
        << "32 characters without a terminator are compared as 32";
    // Replacing an element does not move the vector's storage, so list still points at the right
    // array.
    forms[0] = Form(u"01234567890123456789012345678901", 100, 100, 300);
    EXPECT_EQ(FormFromDevmode(&devmode, &list, &form), 1);
}

TEST_F(FormsTest, FromApplicationSizeWithinThePrinterLimits) {
    constexpr DWORD kSize = DM_PAPERWIDTH | DM_PAPERLENGTH;
    struct Case {
        const char* what;
        DWORD fields;
        short width, length;
        INT found;
        LONG form_width, form_length;
    };
    // The limits are inclusive: 1500 and 10800 pass, 1000 and 10900 do not. 9000 x 6000 would fit
    // as it stands, yet comes back as 6000 x 9000, so the sides are not turned merely to meet the
    // limits.
    const Case cases[] = {
        {"inside", kSize, 6000, 12000, 1, 6000, 12000},
        {"turned into width and length", kSize, 9000, 6000, 1, 6000, 9000},
        {"smallest", kSize, 1500, 1500, 1, 1500, 1500},
        {"too narrow", kSize, 1000, 12000, 0, 0, 0},
        {"widest", kSize, 10800, 20000, 1, 10800, 20000},
        {"too wide", kSize, 10900, 20000, 0, 0, 0},
        {"length not declared", DM_PAPERWIDTH, 6000, 12000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DEVMODEW devmode = Devmode(c.fields, 256, c.width, c.length, nullptr);
        FormRec form = Form(u"stale", 9, 9, 9);
        EXPECT_EQ(FormFromApplicationSize(&info_, &devmode, &list_, &form), c.found);
        EXPECT_EQ(form.width, c.form_width);
        EXPECT_EQ(form.length, c.form_length);
        // A found form carries 256, the code of "By Application", together with the size from the
        // DEVMODEW; a refused one is zeroed.
        EXPECT_EQ(form.paperCode, c.found ? 256 : 0);
    }
    EXPECT_EQ(forms_[5].width, 5000) << "the list is not changed";
}

TEST_F(FormsTest, WriteFormDeclaresThePaper) {
    // DM_COPIES has to survive the call. The old name fills the whole array, so its tail would
    // show behind the new name if that were written without a terminator.
    DEVMODEW devmode = Devmode(DM_COPIES, 0, 0, 0, u"Something much longer than A3 here");
    WriteForm(&devmode, &forms_[1]);
    EXPECT_EQ(devmode.dmFields, static_cast<DWORD>(DM_COPIES | DM_PAPERSIZE | DM_PAPERLENGTH |
                                                   DM_PAPERWIDTH | DM_FORMNAME));
    EXPECT_EQ(devmode.dmPaperSize, 260);
    EXPECT_EQ(devmode.dmPaperWidth, 2970);
    EXPECT_EQ(devmode.dmPaperLength, 4200);
    EXPECT_EQ(WText(devmode.dmFormName), WText(TZW("A3 (297x420mm)")));

    FormRec long_paper = Form(u"By Application", 9000, 180000, 256, kUserSizeKind);
    WriteForm(&devmode, &long_paper);
    // dmPaperLength is a signed 16-bit field; merely cutting 180000 down to it would give -16608,
    // a negative length.
    EXPECT_EQ(devmode.dmPaperLength, 32767) << "a length beyond 16 bits is held at the largest";

    FormRec long_name = Form(u"A name of forty characters, much too long", 100, 100, 300);
    WriteForm(&devmode, &long_name);
    EXPECT_EQ(devmode.dmFormName[CCHFORMNAME - 1], 0) << "the name stays terminated";
    // The name is cut to 31 characters, which leaves the last of the 32 places for the terminator.
    EXPECT_EQ(WText(devmode.dmFormName).size(), static_cast<size_t>(CCHFORMNAME - 1));
}

} // namespace
