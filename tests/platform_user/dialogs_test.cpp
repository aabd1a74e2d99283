// Dialogs without a display: controls from the template, what a user does to them and what
// the dialog procedure hears of it.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <tzplatform/dialog_control.h>

#include <string>
#include <vector>

namespace tzuser {
namespace {

// What the dialog procedure heard: WM_COMMAND as (id, code), scrolls as (code, position).
struct Heard {
    LPARAM initParam = 0;
    std::vector<std::pair<int, int>> commands;
    std::vector<std::pair<int, int>> scrolls;
    bool destroyed = false;
};

// Valid once WM_INITDIALOG has stored the pointer; the other messages in Record rely on that.
Heard* TheHeard(HWND dialog) {
    return reinterpret_cast<Heard*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

INT_PTR CALLBACK Record(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        // Must come first, since TheHeard reads the pointer back from the window on the next line.
        // The creation parameter therefore has to point to a Heard.
        SetWindowLongPtrW(dialog, DWLP_USER, lparam);
        TheHeard(dialog)->initParam = lparam;
        return TRUE;
    case WM_COMMAND:
        TheHeard(dialog)->commands.emplace_back(LOWORD(wparam), HIWORD(wparam));
        if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
            // The results 7 and 8 differ from the button ids 1 and 2, so a modal call returning
            // them shows that the value came from here.
            EndDialog(dialog, LOWORD(wparam) == IDOK ? 7 : 8);
        }
        return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Both halves are unsigned 16-bit words, so a negative position is recorded as its 16-bit
        // pattern.
        TheHeard(dialog)->scrolls.emplace_back(LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    case WM_DESTROY:
        TheHeard(dialog)->destroyed = true;
        return TRUE;
    default:
        return FALSE;
    }
}

// Opens template 200 for each test with the recorder as its dialog procedure.
class Dialogs : public testing::Test {
protected:
    void SetUp() override {
        dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(200), nullptr, Record,
                                    reinterpret_cast<LPARAM>(&heard));
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        // After the test that destroys the dialog itself this gets null, which DestroyWindow
        // refuses without harm to the rest.
        DestroyWindow(dialog);
        ClearScripts();
    }
    // The window keeps a pointer to this and writes through it up to WM_DESTROY, so it must
    // outlive the dialog.
    Heard heard;
    HWND dialog = nullptr;
};

TEST_F(Dialogs, ControlsComeFromTheTemplate) {
    EXPECT_EQ(heard.initParam, reinterpret_cast<LPARAM>(&heard));
    // The final 1 and 2 are IDOK and IDCANCEL; the ids are compared in order, not as a set.
    EXPECT_EQ(ControlIds(dialog), (std::vector<int>{300, 301, 302, 303, 304, 305, 306, 307, 308,
                                                    309, 310, 311, 312, 313, 1, 2}));
    RECT frame = DialogRect(dialog);
    EXPECT_EQ(frame.right - frame.left, 316);
    EXPECT_EQ(frame.bottom - frame.top, 307);
    struct Case {
        int id;
        const char16_t* className;
        const char16_t* text;
        bool enabled;
        bool visible;
    };
    // Control 312 is visible but disabled and 313 enabled but hidden, so the two flags cannot be
    // mixed up unnoticed.
    const Case cases[] = {
        {301, u"Button", u"Portrait", true, true}, {304, u"ComboBox", u"", true, true},
        {306, u"ListBox", u"", true, true},        {308, u"Edit", u"", true, true},
        {309, UPDOWN_CLASSW, u"", true, true},     {310, TRACKBAR_CLASSW, u"", true, true},
        {312, u"Button", u"Later", false, true},   {313, u"Static", u"hidden message", true, false},
    };
    for (const Case& c : cases) {
        ControlRecord control = Control(dialog, c.id);
        EXPECT_TRUE(control.exists) << c.id;
        EXPECT_EQ(control.className, c.className) << c.id;
        EXPECT_EQ(control.text, c.text) << c.id;
        EXPECT_EQ(control.enabled, c.enabled) << c.id;
        EXPECT_EQ(control.visible, c.visible) << c.id;
    }
    EXPECT_EQ(Control(dialog, 301).rect.left, 8);
    // Asking for an id the dialog lacks gives a record with exists false, not an error.
    EXPECT_FALSE(Control(dialog, 999).exists);
    EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);
}

TEST_F(Dialogs, ButtonsCheckAsTheirKindDoes) {
    EXPECT_TRUE(Click(dialog, 301));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 301), BST_CHECKED);
    // 301 and 302 form a radio group, so checking one clears the other.
    EXPECT_TRUE(Click(dialog, 302));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 301), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 302), BST_CHECKED);
    // Setting the check from code sends no notification: the single entry for 303 in the list
    // below comes from the click, which then clears the box.
    CheckDlgButton(dialog, 303, BST_CHECKED);
    EXPECT_TRUE(Click(dialog, 303));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 303), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 302), BST_CHECKED) << "the check box is not in the group";
    // A refused click is not heard either. 312 appears once in the list, for the click after it
    // was enabled, and 311 does not appear.
    EXPECT_FALSE(Click(dialog, 312)) << "disabled";
    EnableWindow(GetDlgItem(dialog, 312), TRUE);
    EXPECT_TRUE(Click(dialog, 312));
    ShowWindow(GetDlgItem(dialog, 311), SW_HIDE);
    EXPECT_FALSE(Click(dialog, 311)) << "hidden";
    CheckRadioButton(dialog, 301, 302, 301);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 301), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 302), BST_UNCHECKED);
    EXPECT_EQ(heard.commands,
              (std::vector<std::pair<int, int>>{
                  {301, BN_CLICKED}, {302, BN_CLICKED}, {303, BN_CLICKED}, {312, BN_CLICKED}}));
}

TEST_F(Dialogs, ComboBoxesKeepItemsDataAndSelection) {
    for (const char16_t* name : {u"Sheet", u"Roll"}) {
        // The message returns the new item's index, which the item data is then attached to: Sheet
        // at 0 with 0x110 and Roll at 1 with 0x120.
        LRESULT at =
            SendDlgItemMessageW(dialog, 304, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        SendDlgItemMessageW(dialog, 304, CB_SETITEMDATA, static_cast<WPARAM>(at),
                            name[0] == u'S' ? 0x110 : 0x120);
    }
    // Adding items selects nothing.
    EXPECT_EQ(SendDlgItemMessageW(dialog, 304, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(ChooseText(dialog, 304, u"Roll"));
    EXPECT_EQ(SendDlgItemMessageW(dialog, 304, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendDlgItemMessageW(dialog, 304, CB_GETITEMDATA, 1, 0), 0x120);
    WCHAR text[16] = {};
    // The result counts the characters without the terminator, 5 for Sheet.
    EXPECT_EQ(SendDlgItemMessageW(dialog, 304, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_EQ(std::u16string(text), u"Sheet");
    EXPECT_EQ(Control(dialog, 304).text, u"Roll") << "a drop-down list shows its selection";
    // With two items index 5 is out of range; the call fails and also clears the selection that
    // was there.
    EXPECT_EQ(SendDlgItemMessageW(dialog, 304, CB_SETCURSEL, 5, 0), CB_ERR);
    EXPECT_EQ(Control(dialog, 304).selection, -1);
    EXPECT_FALSE(Choose(dialog, 304, 2));
    // The user's choice of Roll accounts for both entries; CB_SETCURSEL and the refused Choose add
    // nothing.
    EXPECT_EQ(heard.commands,
              (std::vector<std::pair<int, int>>{{304, CBN_SELENDOK}, {304, CBN_SELCHANGE}}));

    // This box sorts, and without regard to case: b, C, a becomes a, b, C. Ordering by character
    // code would put C first.
    for (const char16_t* name : {u"b", u"C", u"a"}) {
        SendDlgItemMessageW(dialog, 305, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    EXPECT_EQ(Control(dialog, 305).items,
              (std::vector<ItemRecord>{{u"a", 0}, {u"b", 0}, {u"C", 0}}));
    SendDlgItemMessageW(dialog, 305, CB_RESETCONTENT, 0, 0);
    EXPECT_TRUE(Control(dialog, 305).items.empty());
}

TEST_F(Dialogs, ListBoxesKeepStringsOrOwnerData) {
    SendDlgItemMessageW(dialog, 306, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"first"));
    // Inserted at 0, so the later string comes first and the data set at index 1 belongs to the
    // earlier one.
    SendDlgItemMessageW(dialog, 306, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"zero"));
    SendDlgItemMessageW(dialog, 306, LB_SETITEMDATA, 1, -1);
    EXPECT_EQ(Control(dialog, 306).items, (std::vector<ItemRecord>{{u"zero", 0}, {u"first", -1}}));
    EXPECT_EQ(SendDlgItemMessageW(dialog, 306, LB_GETTEXTLEN, 1, 0), 5);
    EXPECT_EQ(SendDlgItemMessageW(dialog, 306, LB_INSERTSTRING, 7, 0), LB_ERR);
    EXPECT_TRUE(Choose(dialog, 306, 1));
    SendDlgItemMessageW(dialog, 306, LB_DELETESTRING, 0, 0);
    // Item 1 was chosen and item 0 then deleted, so the selection moves down to 0 with its item.
    EXPECT_EQ(SendDlgItemMessageW(dialog, 306, LB_GETCURSEL, 0, 0), 0) << "follows its item";

    // Owner-drawn without strings: the value is the item's data.
    SendDlgItemMessageW(dialog, 307, LB_ADDSTRING, 0, 42);
    EXPECT_EQ(SendDlgItemMessageW(dialog, 307, LB_GETITEMDATA, 0, 0), 42);
    // A start of -1 searches from the top, and in this box the value 42 is compared with the item
    // data instead of being used as a string pointer.
    EXPECT_EQ(SendDlgItemMessageW(dialog, 307, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), 42), 0);
    EXPECT_EQ(heard.commands, (std::vector<std::pair<int, int>>{{306, LBN_SELCHANGE}}));
}

TEST_F(Dialogs, EditBoxesTellOfChangeAndFocus) {
    // Typing gives the box the focus first and then reports one change for the whole text, not one
    // for each character.
    EXPECT_TRUE(Type(dialog, 308, u"125"));
    EXPECT_TRUE(FocusOn(dialog, 311));
    // Text set from code is reported as a change too, the last EN_CHANGE below, though the focus
    // has moved on.
    SetDlgItemTextW(dialog, 308, u"7");
    EXPECT_EQ(heard.commands,
              (std::vector<std::pair<int, int>>{
                  {308, EN_SETFOCUS}, {308, EN_CHANGE}, {308, EN_KILLFOCUS}, {308, EN_CHANGE}}));
    struct Case {
        const char16_t* text;
        BOOL is_signed;
        UINT value;
        BOOL translated;
    };
    // Leading spaces are skipped, but a space or point inside refuses the whole text. 4294967295
    // is the largest unsigned 32-bit value and one more fails; 2147483648 is one above the signed
    // maximum.
    const Case cases[] = {
        {u"  42", FALSE, 42, TRUE},
        {u"-42", TRUE, static_cast<UINT>(-42), TRUE},
        {u"-42", FALSE, 0, FALSE},
        {u"4 2", FALSE, 0, FALSE},
        {u"", FALSE, 0, FALSE},
        {u"12.5", FALSE, 0, FALSE},
        {u"4294967295", FALSE, 4294967295u, TRUE},
        {u"4294967296", FALSE, 0, FALSE},
        {u"2147483648", TRUE, 0, FALSE},
    };
    for (const Case& c : cases) {
        SetDlgItemTextW(dialog, 308, c.text);
        // Starts as the opposite of the expected result, so a call that leaves it unset fails the
        // check.
        BOOL translated = !c.translated;
        EXPECT_EQ(GetDlgItemInt(dialog, 308, &translated, c.is_signed), c.value)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(translated, c.translated);
    }
    SetDlgItemInt(dialog, 308, static_cast<UINT>(-5), TRUE);
    EXPECT_EQ(Control(dialog, 308).text, u"-5");
}

TEST_F(Dialogs, UpDownsAndTrackbarsMoveWithinTheirRanges) {
    HWND updown = GetDlgItem(dialog, 309);
    // The up-down control is tied to edit box 308, which is why its positions are read as that
    // box's text below.
    EXPECT_EQ(SendMessageW(updown, UDM_GETBUDDY, 0, 0),
              reinterpret_cast<LRESULT>(GetDlgItem(dialog, 308)));
    SendMessageW(updown, UDM_SETRANGE32, 1, 3);
    SendMessageW(updown, UDM_SETPOS32, 0, 2);
    EXPECT_EQ(Control(dialog, 308).text, u"2");
    // From 2, five steps up would give 7, which is held at the maximum of 3; one step down then
    // gives 2.
    EXPECT_TRUE(Spin(dialog, 309, 5));
    EXPECT_EQ(Control(dialog, 309).position, 3);
    EXPECT_TRUE(Spin(dialog, 309, -1));
    EXPECT_EQ(Control(dialog, 308).text, u"2");
    SendMessageW(updown, UDM_SETRANGE, 0, MAKELPARAM(400, 25)); // high word the minimum
    EXPECT_EQ(Control(dialog, 309).low, 25);
    EXPECT_EQ(Control(dialog, 309).high, 400);

    HWND bar = GetDlgItem(dialog, 310);
    // Here the low word is the minimum, the reverse of UDM_SETRANGE above. The words are signed:
    // -10 travels as 0xFFF6.
    SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(-10, 10));
    // 50 lies outside the range and is held at 10.
    SendMessageW(bar, TBM_SETPOS, TRUE, 50);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 10);
    EXPECT_TRUE(Slide(dialog, 310, -4));
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), -4);
    // Each user movement sends a position and then an end message, while positions set from code
    // send none. The trackbar's -4 arrives as 0xFFFC because Record keeps the unsigned high word.
    std::vector<std::pair<int, int>> scrolls = {{SB_THUMBPOSITION, 3},      {SB_ENDSCROLL, 3},
                                                {SB_THUMBPOSITION, 2},      {SB_ENDSCROLL, 2},
                                                {TB_THUMBPOSITION, 0xFFFC}, {TB_ENDTRACK, 0xFFFC}};
    EXPECT_EQ(heard.scrolls, scrolls);
}

TEST_F(Dialogs, DestroyingTellsTheProcedureAndInvalidatesHandles) {
    // Fetched while the dialog exists, to show that a child's handle dies with its parent.
    HWND control = GetDlgItem(dialog, 308);
    DestroyWindow(dialog);
    EXPECT_TRUE(heard.destroyed);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(IsWindow(control));
    EXPECT_EQ(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(Click(dialog, 301));
    // Keeps TearDown from using the destroyed handle.
    dialog = nullptr;
}

TEST_F(Dialogs, ModalDialogsRunTheirScripts) {
    Heard modal;
    // The script has to be queued before the call, because DialogBoxParamW does not return until
    // the box has ended. Its click on IDOK makes Record end the dialog with 7.
    PushModalScript([](HWND box) {
        EXPECT_TRUE(Type(box, 401, u"12"));
        EXPECT_TRUE(Click(box, IDOK));
    });
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(201), dialog, Record,
                              reinterpret_cast<LPARAM>(&modal)),
              7);
    EXPECT_TRUE(modal.destroyed);
    // With no script waiting, the box is closed as if by Cancel, so Record returns 8 through
    // EndDialog.
    Heard unscripted;
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(201), dialog, Record,
                              reinterpret_cast<LPARAM>(&unscripted)),
              8)
        << "closed as with Cancel";
    // These two calls pass a null parameter, which Record would write through on WM_INITDIALOG, so
    // they must fail before that message is sent.
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(299), dialog, Record, 0), -1);
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(202), dialog, Record, 0), -1)
        << "a class the manager does not know";
}

} // namespace
} // namespace tzuser
