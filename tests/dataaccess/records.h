// Records of the shipped device tables, written out for tests that need no data module.
#pragma once

#include "tz455dat.h"
#include "tzdataaccess/formrec.h"

namespace tzaccesstest {

constexpr WORD kSheet = 0x110;
constexpr WORD kRoll = 0x120;

inline MediaRec Media(WORD code) {
    MediaRec media{};
    media.code = code;
    media.maxWidth = 10800;
    media.maxLength = 70000;
    media.minWidth = 1500;
    media.minLength = 1500;
    media.placementUpright = 0x5811;
    media.placementTurned = 0xA812;
    return media;
}

inline MarginRec Margin(DWORD id, SHORT bottom, SHORT top, SHORT left, SHORT right) {
    MarginRec margin{};
    margin.id = id;
    margin.bottom = bottom;
    margin.top = top;
    margin.left = left;
    margin.right = right;
    return margin;
}

// "Normal(3,3,3,3 mm)" for roll media and "Normal(17,3,3,3 mm)" for sheets.
inline MarginRec Margin268() {
    return Margin(268, 30, 30, 30, 30);
}
inline MarginRec Margin266() {
    return Margin(266, 30, 170, 30, 30);
}

inline tzaccess::FormRec Form(const char16_t* name, LONG width, LONG length, WORD code,
                              DWORD kind = 2) {
    tzaccess::FormRec form{};
    form.placement = 0x5811;
    for (int i = 0; name[i] != 0 && i < tzaccess::kFormNameLength - 1; ++i) {
        form.name[i] = static_cast<WCHAR>(name[i]);
    }
    form.width = width;
    form.length = length;
    form.kind = kind;
    form.paperCode = code;
    return form;
}

} // namespace tzaccesstest
