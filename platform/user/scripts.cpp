#include "scripts.h"

#include <deque>

namespace tzuser {
namespace {

struct Scripts {
    std::deque<Script> modal;
    std::deque<Script> sheets;
};

Scripts& TheScripts() {
    static Scripts* scripts = new Scripts;
    return *scripts;
}

void RunNext(std::deque<Script>& waiting, HWND window) {
    if (waiting.empty()) {
        return;
    }
    Script script = std::move(waiting.front());
    waiting.pop_front();
    script(window);
}

} // namespace

void PushModalScript(Script script) {
    TheScripts().modal.push_back(std::move(script));
}

void PushSheetScript(Script script) {
    TheScripts().sheets.push_back(std::move(script));
}

void ClearScripts() {
    TheScripts().modal.clear();
    TheScripts().sheets.clear();
}

void RunModalScript(HWND dialog) {
    RunNext(TheScripts().modal, dialog);
}

void RunSheetScript(HWND sheet) {
    RunNext(TheScripts().sheets, sheet);
}

} // namespace tzuser
