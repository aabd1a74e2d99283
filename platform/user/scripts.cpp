/*
 * Keeps four queues of callbacks in one process-wide object, each queue serving its own kind of
 * request. The push functions add at the back, and a request takes from the front, so callbacks
 * run in the order they were pushed and each runs once. They must be pushed before the window code
 * asks, because an empty queue is answered at once with a default. Nothing here locks, so pushing
 * and running belong on one thread.
 */
#include "scripts.h"

#include <deque>

namespace tzuser {
namespace {

struct Scripts {
    std::deque<Script> modal;
    std::deque<Script> sheets;
    std::deque<MenuChoice> menus;
    std::deque<FileAnswer> files;
};

Scripts& TheScripts() {
    static Scripts* scripts = new Scripts;
    return *scripts;
}

// Takes the oldest waiting one out before it runs, so that it may wait for the next itself.
template <typename Function>
std::optional<Function> TakeNext(std::deque<Function>& waiting) {
    // front() on an empty deque is undefined, so emptiness is reported as nullopt and each caller
    // turns that into its own default.
    if (waiting.empty()) {
        return std::nullopt;
    }
    Function next = std::move(waiting.front());
    waiting.pop_front();
    return next;
}

void RunNext(std::deque<Script>& waiting, HWND window) {
    if (std::optional<Script> script = TakeNext(waiting)) {
        (*script)(window);
    }
}

} // namespace

void PushModalScript(Script script) {
    TheScripts().modal.push_back(std::move(script));
}

void PushSheetScript(Script script) {
    TheScripts().sheets.push_back(std::move(script));
}

void PushMenuChoice(MenuChoice choice) {
    TheScripts().menus.push_back(std::move(choice));
}

void PushFileAnswer(FileAnswer answer) {
    TheScripts().files.push_back(std::move(answer));
}

// Drops callbacks that have not run yet, so leftovers of one test cannot answer the requests of
// the next.
void ClearScripts() {
    Scripts& scripts = TheScripts();
    scripts.modal.clear();
    scripts.sheets.clear();
    scripts.menus.clear();
    scripts.files.clear();
}

void RunModalScript(HWND dialog) {
    RunNext(TheScripts().modal, dialog);
}

void RunSheetScript(HWND sheet) {
    RunNext(TheScripts().sheets, sheet);
}

UINT ChooseFromMenu(const MenuRecord& menu) {
    std::optional<MenuChoice> choice = TakeNext(TheScripts().menus);
    return choice ? (*choice)(menu) : 0;
}

std::optional<Text> AnswerFileDialog(const FileDialogRecord& dialog) {
    std::optional<FileAnswer> answer = TakeNext(TheScripts().files);
    return answer ? (*answer)(dialog) : std::nullopt;
}

} // namespace tzuser
