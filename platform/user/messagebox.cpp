// Message boxes without a display: recorded for tests (tzplatform/user_control.h).
#include <tzplatform/user_control.h>

#include <mutex>

namespace tzuser {
namespace {

struct Boxes {
    std::mutex lock;
    std::vector<MessageBoxRecord> shown;
};

// Never destroyed: modules may still show a box while the process exits.
Boxes& TheBoxes() {
    static Boxes* boxes = new Boxes;
    return *boxes;
}

Text Copy(LPCWSTR text) {
    return text == nullptr ? Text() : Text(text);
}

} // namespace

std::vector<MessageBoxRecord> MessageBoxes() {
    Boxes& boxes = TheBoxes();
    std::lock_guard guard(boxes.lock);
    return boxes.shown;
}

void ClearMessageBoxes() {
    Boxes& boxes = TheBoxes();
    std::lock_guard guard(boxes.lock);
    boxes.shown.clear();
}

} // namespace tzuser

extern "C" int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    tzuser::Boxes& boxes = tzuser::TheBoxes();
    std::lock_guard guard(boxes.lock);
    boxes.shown.push_back(
        {owner, tzuser::Copy(text), tzuser::Copy(caption), caption != nullptr, type});
    return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}
