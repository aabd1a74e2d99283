#include "casefold.h"
#include "utf.h"

#include <algorithm>
#include <cstring>

// A null source counts as empty; a null target makes the copying functions return null.

extern "C" int WINAPI lstrlenA(LPCSTR text) {
    return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}

extern "C" int WINAPI lstrlenW(LPCWSTR text) {
    return static_cast<int>(tzplatform::View(text).size());
}

extern "C" LPWSTR WINAPI lstrcpyW(LPWSTR target, LPCWSTR source) {
    if (target == nullptr) {
        return nullptr;
    }
    std::u16string_view text = tzplatform::View(source);
    std::copy(text.begin(), text.end(), target);
    target[text.size()] = 0;
    return target;
}

// At most capacity - 1 units and always the terminator; a capacity of 0 writes nothing.
extern "C" LPWSTR WINAPI lstrcpynW(LPWSTR target, LPCWSTR source, int capacity) {
    if (target == nullptr || capacity <= 0) {
        return target;
    }
    std::u16string_view text = tzplatform::View(source);
    size_t count = text.size() < size_t(capacity - 1) ? text.size() : size_t(capacity - 1);
    std::copy_n(text.begin(), count, target);
    target[count] = 0;
    return target;
}

extern "C" LPWSTR WINAPI lstrcatW(LPWSTR target, LPCWSTR source) {
    if (target == nullptr) {
        return nullptr;
    }
    lstrcpyW(target + lstrlenW(target), source);
    return target;
}

// Ordered by UTF-16 unit; equal strings compare 0.
extern "C" int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b) {
    int order = tzplatform::View(a).compare(tzplatform::View(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

extern "C" int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) {
    int order = tzplatform::CompareNoCase(tzplatform::View(a), tzplatform::View(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
