// The document sheet shown natively by the property sheet library's stand-in, one of its
// pages driven by a script as a user would, then OK or Cancel.
#pragma once

#include "uimodule.h"

#include <tzplatform/dialog_control.h>
#include <tzplatform/user_control.h>

#include <functional>
#include <string>
#include <vector>

namespace tzuitest {

constexpr BYTE kUntouched = 0xCD;
constexpr DWORD kPromptCopy = DM_IN_PROMPT | DM_OUT_BUFFER;

using PageScript = std::function<void(HWND page)>;

class SheetPageTest : public UiModuleTest {
protected:
    void SetUp() override {
        UiModuleTest::SetUp();
        std::string path = TZ_COMPSTUI;
        library_ = LoadLibraryW(WString(path.begin(), path.end()).c_str());
        ASSERT_NE(library_, nullptr);
        tzuser::ClearMessageBoxes();
    }
    void TearDown() override {
        tzuser::ClearScripts();
        FreeLibrary(library_);
        UiModuleTest::TearDown();
    }

    // Opens the document sheet on the DEVMODE, runs the script on the page shown, then
    // presses OK (or Cancel); the entry point's answer, with the output in `out`.
    LONG RunPage(int index, const DevmodeBuffer& in, DevmodeBuffer& out, const PageScript& script,
                 bool ok = true, DWORD mode = kPromptCopy) {
        tztest::TestPrinter& printer = SheetPrinter();
        out.assign(kTzDevmodeSize, kUntouched);
        tzuser::PushSheetScript([&](HWND sheet) {
            std::vector<HWND> pages = tzuser::SheetPages(sheet);
            ASSERT_EQ(pages.size(), 3u);
            script(index == 0 ? pages[0] : tzuser::ShowPage(sheet, index));
            ok ? tzuser::PressOk(sheet) : tzuser::PressCancel(sheet);
        });
        WString name = printer.name();
        DevmodeBuffer input = in;
        return ui_.DrvDocumentProperties(nullptr, printer.handle(), name.data(),
                                         reinterpret_cast<PDEVMODEW>(out.data()),
                                         input.empty() ? nullptr : &AsDriver(input).dm, mode);
    }

    DevmodeBuffer Defaults() { return Devmode(SheetPrinter()); }

    // The printer of the test's sheets, made on first use.
    tztest::TestPrinter& SheetPrinter() {
        if (printer_ == nullptr) {
            printer_ = &Printer();
        }
        return *printer_;
    }

    static int IndexStarting(HWND page, int id, const WString& prefix) {
        std::vector<tzuser::ItemRecord> items = tzuser::Control(page, id).items;
        for (size_t n = 0; n < items.size(); ++n) {
            if (items[n].text.compare(0, prefix.size(), prefix) == 0) {
                return static_cast<int>(n);
            }
        }
        return -1;
    }

    static WString Selected(HWND page, int id) {
        tzuser::ControlRecord control = tzuser::Control(page, id);
        return control.selection >= 0 ? control.items[control.selection].text : WString();
    }

    HMODULE library_ = nullptr;
    tztest::TestPrinter* printer_ = nullptr;
};

} // namespace tzuitest
