// Property sheets without a display: pages made when first shown, their notifications, OK and
// Cancel; and the property sheet library's stand-in running a printer interface's callback.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <compstui.h>
#include <tzplatform/dialog_control.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tzuser {
namespace {

// Everything the pages and their callbacks heard, in order, as "page:event".
std::vector<std::string> events;
// A page that refuses to lose activation, or the apply.
LRESULT refuseKillActive = FALSE;
// PageProc returns this for PSN_APPLY. The values are globals because the scripts and page
// procedures share no other state, and SetUp resets them for each test.
LRESULT applyAnswer = PSNRET_NOERROR;

std::string PageName(LPARAM param) {
    return std::to_string(static_cast<int>(param));
}

const char* NotificationName(UINT code) {
    switch (code) {
    case PSN_SETACTIVE:
        return "setactive";
    case PSN_KILLACTIVE:
        return "killactive";
    case PSN_APPLY:
        return "apply";
    case PSN_RESET:
        return "reset";
    case PSN_QUERYCANCEL:
        return "querycancel";
    default:
        return "other";
    }
}

// The page number travels in the page record's lParam. It is known only from WM_INITDIALOG on, so
// it is saved in DWLP_USER for the notifications that follow.
INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        auto* record = reinterpret_cast<PROPSHEETPAGEW*>(lparam);
        SetWindowLongPtrW(page, DWLP_USER, record->lParam);
        events.push_back(PageName(record->lParam) + ":init");
        return TRUE;
    }
    if (message != WM_NOTIFY) {
        return FALSE;
    }
    UINT code = reinterpret_cast<NMHDR*>(lparam)->code;
    events.push_back(PageName(GetWindowLongPtrW(page, DWLP_USER)) + ":" + NotificationName(code));
    LRESULT answer = code == PSN_KILLACTIVE ? refuseKillActive
                     : code == PSN_APPLY    ? applyAnswer
                                            : 0;
    // A dialog procedure's return value says only that the message was handled. The sheet reads
    // the real answer, such as a refusal, from DWLP_MSGRESULT.
    SetWindowLongPtrW(page, DWLP_MSGRESULT, answer);
    return TRUE;
}

// The message value is used as the index: PSPCB_ADDREF is 0, PSPCB_RELEASE 1 and PSPCB_CREATE 2.
// Returning nonzero matters for the create message, where zero would stop the page from being
// made.
UINT CALLBACK PageCallback(HWND, UINT message, PROPSHEETPAGEW* page) {
    const char* names[] = {"addref", "release", "create"};
    events.push_back(PageName(page->lParam) + ":" + names[message]);
    return 1;
}

HPROPSHEETPAGE MakePage(int number, bool callback) {
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    // The callback pointer is filled in for every page, but it counts only with PSP_USECALLBACK.
    // Pages made without the flag log no addref, create or release.
    page.dwFlags = callback ? PSP_USECALLBACK : PSP_DEFAULT;
    page.hInstance = GetModuleHandleW(nullptr);
    page.pszTemplate = MAKEINTRESOURCEW(201);
    page.pfnDlgProc = PageProc;
    page.lParam = number;
    page.pfnCallback = PageCallback;
    return CreatePropertySheetPageW(&page);
}

// Blocks until the script closes the sheet, so the vector behind phpage stays alive for the whole
// call. The result is 1 after OK and 0 after Cancel.
INT_PTR RunSheet(std::vector<HPROPSHEETPAGE> pages) {
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.pszCaption = u"Sheet";
    header.nPages = static_cast<UINT>(pages.size());
    header.phpage = pages.data();
    return PropertySheetW(&header);
}

class Sheets : public testing::Test {
protected:
    void SetUp() override {
        events.clear();
        refuseKillActive = FALSE;
        applyAnswer = PSNRET_NOERROR;
    }
    void TearDown() override { ClearScripts(); }
};

TEST_F(Sheets, PagesAreMadeWhenShownAndAppliedOnOk) {
    // Runs while PropertySheetW is active. An ASSERT that fails in here leaves only the lambda,
    // not the test.
    PushSheetScript([](HWND sheet) {
        std::vector<HWND> pages = SheetPages(sheet);
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_NE(pages[0], nullptr);
        // The second page has no window yet, as a page gets one when it is first shown.
        EXPECT_EQ(pages[1], nullptr);
        HWND third = ShowPage(sheet, 2);
        EXPECT_TRUE(Type(third, 401, u"5"));
        // Page 1 exists but has been hidden by showing the third, so typing into it is refused.
        EXPECT_FALSE(Type(SheetPages(sheet)[0], 401, u"5")) << "a hidden page";
        PropSheet_Changed(sheet, third);
        EXPECT_TRUE(SheetChanged(sheet));
        EXPECT_TRUE(PressOk(sheet));
    });
    EXPECT_EQ(RunSheet({MakePage(1, true), MakePage(2, false), MakePage(3, false)}), 1);
    // Page 1 gives up activation before page 3 is created. OK asks only the active page, 3, to
    // give up activation, then applies the pages that were made, in sheet order. Page 2 was never
    // shown, so it logs nothing, and only page 1 has a callback to report its release.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "1:addref", "1:create", "1:init", "1:setactive", "1:killactive", "3:init",
                          "3:setactive", "3:killactive", "1:apply", "3:apply", "1:release"}));
}

TEST_F(Sheets, PagesMayRefuseAndCancelResetsThem) {
    PushSheetScript([](HWND sheet) {
        refuseKillActive = TRUE;
        EXPECT_EQ(ShowPage(sheet, 1), nullptr);
        EXPECT_FALSE(PressOk(sheet));
        refuseKillActive = FALSE;
        applyAnswer = PSNRET_INVALID;
        EXPECT_FALSE(PressOk(sheet));
        EXPECT_TRUE(PressCancel(sheet));
    });
    EXPECT_EQ(RunSheet({MakePage(1, false), MakePage(2, false)}), 0);
    // The first killactive is the refused ShowPage and the second the refused OK. The third is
    // allowed and leads to the apply, which the page rejects. The sheet then activates the page
    // afresh, hence killactive and setactive again, before Cancel asks and resets. Page 2 was
    // never created.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "1:init", "1:setactive", "1:killactive", "1:killactive", "1:killactive",
                          "1:apply", "1:killactive", "1:setactive", "1:querycancel", "1:reset"}));
}

TEST_F(Sheets, AnUnscriptedSheetIsCancelled) {
    EXPECT_EQ(RunSheet({MakePage(1, true)}), 0);
    EXPECT_EQ(events.back(), "1:release");
    EXPECT_NE(std::find(events.begin(), events.end(), "1:reset"), events.end());
    PROPSHEETPAGEW missing{};
    missing.dwSize = sizeof missing;
    // No dialog template has this id, so making the page fails at once instead of when it would be
    // shown.
    missing.pszTemplate = MAKEINTRESOURCEW(299);
    EXPECT_EQ(CreatePropertySheetPageW(&missing), nullptr);
    EXPECT_FALSE(DestroyPropertySheetPage(nullptr));
}

// A printer interface's sheet callback as the stand-in library runs it.
struct Interface {
    // Handed to the callback through lParamInit. destroyParam starts at -1 so that the 0 passed on
    // destruction can be told from no call.
    std::vector<WORD> reasons;
    LONG initAnswer = 1;
    LPARAM destroyParam = -1;
};

LONG CALLBACK InterfaceSheet(PPROPSHEETUI_INFO info, LPARAM param) {
    auto* state = reinterpret_cast<Interface*>(info->lParamInit);
    state->reasons.push_back(info->Reason);
    switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
        // The library adds the page through this function pointer, and a result of 0 means it was
        // not added. The callback then refuses the start.
        if (info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_HPROPSHEETPAGE,
                                  reinterpret_cast<LPARAM>(MakePage(1, false)), 0) == 0) {
            return -1;
        }
        return state->initAnswer;
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
        // pTitle is not const, so the cast is needed. The literal has static storage and stays
        // valid after the callback returns.
        reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(param)->pTitle = const_cast<LPWSTR>(u"Plotter");
        return 1;
    case PROPSHEETUI_REASON_DESTROY:
        state->destroyParam = param;
        return 1;
    default:
        return -1;
    }
}

using CommonSheet = LONG(WINAPI*)(HWND, PFNPROPSHEETUI, LPARAM, LPDWORD);

class Library : public Sheets {
protected:
    void SetUp() override {
        Sheets::SetUp();
        std::string path = TZ_COMPSTUI;
        library = LoadLibraryW(std::u16string(path.begin(), path.end()).c_str());
        ASSERT_NE(library, nullptr);
        // Found by its bare name once loaded, as a printer interface asks for it.
        HMODULE byName = LoadLibraryA("compstui.dll");
        EXPECT_EQ(byName, library);
        FreeLibrary(byName);
        // Going through void (*)() avoids the compiler warning about casting between unrelated
        // function types.
        run = reinterpret_cast<CommonSheet>(
            reinterpret_cast<void (*)()>(GetProcAddress(library, "CommonPropertySheetUIW")));
        ASSERT_NE(run, nullptr);
    }
    void TearDown() override {
        FreeLibrary(library);
        Sheets::TearDown();
    }
    HMODULE library = nullptr;
    CommonSheet run = nullptr;
};

TEST_F(Library, RunsTheCallbackAroundTheSheet) {
    Interface state;
    PushSheetScript([](HWND sheet) {
        // "Plotter", the title set in the header callback, has 7 characters.
        EXPECT_EQ(GetWindowTextLengthW(sheet), 7);
        EXPECT_TRUE(PressOk(sheet));
    });
    DWORD result = 99;
    EXPECT_EQ(run(nullptr, InterfaceSheet, reinterpret_cast<LPARAM>(&state), &result), 0);
    // The 99 is overwritten even though OK was pressed: the result comes from what the pages
    // report, and it stays at cancel when none does.
    EXPECT_EQ(result, static_cast<DWORD>(CPSUI_CANCEL)) << "no page reported a result";
    EXPECT_EQ(state.reasons,
              (std::vector<WORD>{PROPSHEETUI_REASON_INIT, PROPSHEETUI_REASON_GET_INFO_HEADER,
                                 PROPSHEETUI_REASON_DESTROY}));
    EXPECT_EQ(state.destroyParam, 0);
}

TEST_F(Library, ARefusedStartShowsNoSheet) {
    Interface state;
    state.initAnswer = -1;
    DWORD result = 99;
    EXPECT_EQ(run(nullptr, InterfaceSheet, reinterpret_cast<LPARAM>(&state), &result), -1);
    // A negative answer to the init reason ends the run before the header is asked for. The result
    // is left as it was, and there is no destroy call.
    EXPECT_EQ(result, 99u);
    EXPECT_EQ(state.reasons, (std::vector<WORD>{PROPSHEETUI_REASON_INIT}));
    EXPECT_EQ(events, (std::vector<std::string>{})) << "the added page went unshown";
}

} // namespace
} // namespace tzuser
