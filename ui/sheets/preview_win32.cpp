// The Basic page's owner drawing with GDI: the preview bitmaps stretched over their buttons,
// the registered settings in the list's highlight colours.
#include "sheets/preview.h"

#include "core/module.h"
#include "sheets/settings.h"

#include <basicids.rh>

namespace tzui {
namespace {

constexpr WORD kPreviewBackground = 4096;
constexpr WORD kColourIcon = 4099;
constexpr WORD kGrayIcon = 4100;
constexpr WORD kMonochromeIcon = 4101;
constexpr int kIconWidth = 18;
constexpr int kIconHeight = 14;
constexpr int kIconGap = 4;

// The bitmap stretched over the rectangle; the rectangle in the face colour when the module
// has no such bitmap.
void StretchBitmap(HDC target, const RECT& rect, WORD id) {
    HBITMAP bitmap = LoadBitmapW(Module(), MAKEINTRESOURCEW(id));
    if (bitmap == nullptr) {
        FillRect(target, &rect, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    BITMAP size{};
    GetObjectW(bitmap, sizeof size, &size);
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ previous = SelectObject(source, bitmap);
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source,
               0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
    DeleteObject(bitmap);
}

WORD IconOf(const DocumentContext& context, LPARAM number) {
    const DriverDevmode& devmode = context.working;
    if (number < 0) {
        return devmode.dm.dmColor == DMCOLOR_COLOR      ? kColourIcon
               : (devmode.ColorSetting & kTzMonochrome) ? kMonochromeIcon
                                                        : kGrayIcon;
    }
    int media = static_cast<int>(devmode.PaperType.id) - kTzFirstMediaCode;
    if (media < 0 || media >= kTzMediaTypes || number >= kTzSettingSlots) {
        return kGrayIcon;
    }
    const RegSetting& setting = devmode.RegisteredSettings[media][number];
    return setting.colourMode == kTzSettingColour ? kColourIcon
           : setting.grayscale != 0               ? kGrayIcon
                                                  : kMonochromeIcon;
}

void DrawSetting(const DocumentContext& context, const DRAWITEMSTRUCT& item) {
    if (static_cast<int>(item.itemID) < 0) {
        return;
    }
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    RECT icon = {item.rcItem.left + 1, item.rcItem.top + 1, item.rcItem.left + 1 + kIconWidth,
                 item.rcItem.top + 1 + kIconHeight};
    StretchBitmap(item.hDC, icon, IconOf(context, static_cast<LPARAM>(item.itemData)));
    WCHAR text[kTzSettingNameLength + 16] = {};
    SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT label = item.rcItem;
    label.left = icon.right + kIconGap;
    DrawTextW(item.hDC, text, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace

BOOL DrawBasicItem(const DocumentContext& context, const DRAWITEMSTRUCT& item) {
    switch (item.CtlID) {
    case IDC_PREVIEW_BACK:
        StretchBitmap(item.hDC, item.rcItem, kPreviewBackground);
        InvalidateRect(GetDlgItem(GetParent(item.hwndItem), IDC_PREVIEW), nullptr, FALSE);
        return TRUE;
    case IDC_PREVIEW:
        StretchBitmap(item.hDC, item.rcItem, LOWORD(context.previewKey));
        return TRUE;
    case IDC_SETTINGS:
        DrawSetting(context, item);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace tzui
