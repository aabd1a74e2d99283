// The Basic page's owner drawing with GDI: the preview pictures stretched over their buttons
// with pure red transparent and black in the colour of the mode, the registered settings in
// the list's highlight colours with their colour-mode icons.
#include "sheets/preview.h"

#include "core/module.h"
#include "sheets/settings.h"
#include "sheets/summary.h"

#include <basicids.rh>
#include <versionids.rh>

#include <utility>

namespace tzui {
namespace {

constexpr WORD kPreviewBackground = 4096;
constexpr WORD kColourIcon = 4099;
constexpr WORD kGrayIcon = 4100;
constexpr WORD kMonochromeIcon = 4101;
constexpr int kIconWidth = 18;
constexpr int kIconHeight = 14;
constexpr int kIconGap = 4;
constexpr COLORREF kTransparent = RGB(255, 0, 0);
// RGBQUAD holds its bytes as blue, green, red, so the leading 255 is blue here, while RGB() in
// kTransparent takes red first.
constexpr RGBQUAD kBlue = {255, 0, 0, 0};
constexpr RGBQUAD kGrey = {128, 128, 128, 0};
constexpr UINT kBlackEntry = 0; // the pictures' palette starts with black

// A picture of the module in a memory DC, gone with it.
class Picture {
public:
    // LR_CREATEDIBSECTION keeps the bitmap's own colour table, which DrawPicture changes through
    // SetDIBColorTable. When the load fails, the DC still exists but keeps its default bitmap, so
    // callers ask Loaded() before drawing.
    explicit Picture(HDC target, WORD id)
        : bitmap_(static_cast<HBITMAP>(
              LoadImageW(Module(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))),
          dc_(CreateCompatibleDC(target)) {
        if (bitmap_ != nullptr) {
            GetObjectW(bitmap_, sizeof size_, &size_);
            previous_ = SelectObject(dc_, bitmap_);
        }
    }
    // GDI does not delete a bitmap that is still selected into a DC, so the former one goes back
    // in first.
    ~Picture() {
        if (bitmap_ != nullptr) {
            SelectObject(dc_, previous_);
            DeleteObject(bitmap_);
        }
        DeleteDC(dc_);
    }
    // A copy would delete the same bitmap and DC a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Loaded() const { return bitmap_ != nullptr; }
    HDC Dc() const { return dc_; }
    int Width() const { return size_.bmWidth; }
    int Height() const { return size_.bmHeight; }

private:
    HBITMAP bitmap_;
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
    BITMAP size_{};
};

// Scales the whole picture to the rectangle, keeping no proportions. The caller sets the target's
// stretch mode beforehand.
void Stretch(HDC target, const RECT& rect, const Picture& picture, DWORD operation) {
    StretchBlt(target, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               picture.Dc(), 0, 0, picture.Width(), picture.Height(), operation);
}

// The picture over the rectangle, its red pixels leaving the target as it was; the face
// colour when the module has no such picture.
void DrawPicture(HDC target, const RECT& rect, WORD id, const RGBQUAD* black) {
    Picture picture(target, id);
    if (!picture.Loaded()) {
        FillRect(target, &rect, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    // This has to come before the copies below, as they read the changed palette. The call works
    // on the DIB section selected into the DC, and null leaves the black as loaded.
    if (black != nullptr) {
        SetDIBColorTable(picture.Dc(), kBlackEntry, 1, black);
    }
    HDC mask = CreateCompatibleDC(target);
    HBITMAP mask_bits = CreateBitmap(picture.Width(), picture.Height(), 1, 1, nullptr);
    HGDIOBJ previous = SelectObject(mask, mask_bits);
    // A blit from colour to monochrome turns pixels of the source's background colour white and
    // the others black, so the mask becomes 1 where the picture is pure red.
    SetBkColor(picture.Dc(), kTransparent);
    BitBlt(mask, 0, 0, picture.Width(), picture.Height(), picture.Dc(), 0, 0, SRCCOPY);
    // COLORONCOLOR drops or repeats whole pixels. A mode that mixes neighbours would make reddish
    // edge colours that the mask does not match.
    SetStretchBltMode(target, COLORONCOLOR);
    // A monochrome source is drawn with its 1 bits in the target's background colour and its 0
    // bits in its text colour. The AND below needs exactly white and black there.
    SetBkColor(target, RGB(255, 255, 255));
    SetTextColor(target, RGB(0, 0, 0));
    // XOR, AND with the mask, XOR again. Under a red pixel the mask is white and the two XORs
    // cancel: target C0C0C0 becomes 3FC0C0, stays so, and returns to C0C0C0. Elsewhere the mask
    // clears the target to 0 and the second XOR puts the picture's pixel there.
    Stretch(target, rect, picture, SRCINVERT);
    StretchBlt(target, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, mask, 0,
               0, picture.Width(), picture.Height(), SRCAND);
    Stretch(target, rect, picture, SRCINVERT);
    SelectObject(mask, previous);
    DeleteObject(mask_bits);
    DeleteDC(mask);
}

// Copies the picture opaquely, without the red rule of DrawPicture, because it is what shows
// through the preview's red pixels.
void DrawBackground(HDC target, const RECT& rect) {
    Picture picture(target, kPreviewBackground);
    if (!picture.Loaded()) {
        FillRect(target, &rect, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    SetStretchBltMode(target, COLORONCOLOR);
    Stretch(target, rect, picture, SRCCOPY);
}

// Black of the preview in the colour of the mode: blue in colour, grey in grayscale.
const RGBQUAD* InkOf(DWORD key) {
    // Colour wins when both bits are set; with neither, the null result leaves the palette's black
    // alone.
    if (key & kPreviewColour) {
        return &kBlue;
    }
    return (key & kPreviewGrayscale) ? &kGrey : nullptr;
}

// A negative number stands for the working DEVMODE's own colour settings, any other for a slot in
// the current media type's list. In the first case DMCOLOR_COLOR is tested before the monochrome
// bit, so that bit counts only without colour.
WORD IconOf(const DocumentContext& context, LPARAM number) {
    const DriverDevmode& devmode = context.working;
    if (number < 0) {
        return devmode.dm.dmColor == DMCOLOR_COLOR      ? kColourIcon
               : (devmode.ColorSetting & kTzMonochrome) ? kMonochromeIcon
                                                        : kGrayIcon;
    }
    int media = static_cast<int>(devmode.PaperType.id) - kTzFirstMediaCode;
    // An unknown media code or a slot past the array gets the gray icon instead of a read outside
    // RegisteredSettings.
    if (media < 0 || media >= kTzMediaTypes || number >= kTzSettingSlots) {
        return kGrayIcon;
    }
    const RegSetting& setting = devmode.RegisteredSettings[media][number];
    return setting.colourMode == kTzSettingColour ? kColourIcon
           : setting.grayscale != 0               ? kGrayIcon
                                                  : kMonochromeIcon;
}

void DrawSetting(const DocumentContext& context, const DRAWITEMSTRUCT& item) {
    // Windows sends item -1 for a list box without items, which has neither text nor a record to
    // draw.
    if (static_cast<int>(item.itemID) < 0) {
        return;
    }
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // The icon sits one pixel in from the corner. With rcItem.left at 0 it spans 1 to 19, and the
    // label then starts at 23.
    RECT icon = {item.rcItem.left + 1, item.rcItem.top + 1, item.rcItem.left + 1 + kIconWidth,
                 item.rcItem.top + 1 + kIconHeight};
    DrawPicture(item.hDC, icon, IconOf(context, static_cast<LPARAM>(item.itemData)), nullptr);
    WCHAR text[kTzSettingNameLength + 16] = {};
    SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
    SetBkMode(item.hDC, TRANSPARENT);
    // Set after the icon, since DrawPicture leaves the target's text colour black.
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT label = item.rcItem;
    label.left = icon.right + kIconGap;
    // DT_NOPREFIX prints an ampersand in a name as it is instead of underlining the next letter.
    DrawTextW(item.hDC, text, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace

// The offset is what a dialog adds to both control identifiers, so subtracting it lets one switch
// serve several dialogs. FALSE tells the caller that the item is not one of these two.
BOOL DrawPreviewItem(const DocumentContext& context, const DRAWITEMSTRUCT& item, int offset) {
    switch (static_cast<int>(item.CtlID) - offset) {
    case IDC_PREVIEW_BACK:
        DrawBackground(item.hDC, item.rcItem);
        // The background has just painted over the area, so the preview is asked to draw itself
        // again on top. FALSE skips erasing.
        InvalidateRect(GetDlgItem(GetParent(item.hwndItem), IDC_PREVIEW + offset), nullptr, FALSE);
        return TRUE;
    case IDC_PREVIEW:
        // The low word of the key is the picture's resource number; InkOf tests the mode bits of
        // the same key.
        DrawPicture(item.hDC, item.rcItem, LOWORD(context.previewKey), InkOf(context.previewKey));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL DrawVersionPicture(const DRAWITEMSTRUCT& item) {
    if (item.CtlID != IDC_VER_PICTURE) {
        return FALSE;
    }
    SetStretchBltMode(item.hDC, COLORONCOLOR);
    SetTextColor(item.hDC, RGB(0, 0, 0));
    SetBkColor(item.hDC, RGB(255, 255, 255));
    // The order matters: the result is (target OR logo) AND background. Where the logo is white
    // the background picture shows, and where it is black the target stays, darkened by the
    // background. A picture that does not load is left out and the other still drawn.
    for (const auto& [id, operation] : {std::pair<WORD, DWORD>{IDB_VERSION_LOGO, SRCPAINT},
                                        std::pair<WORD, DWORD>{IDB_VERSION_BACKGROUND, SRCAND}}) {
        Picture picture(item.hDC, id);
        if (picture.Loaded()) {
            Stretch(item.hDC, item.rcItem, picture, operation);
        }
    }
    return TRUE;
}

BOOL DrawBasicItem(const DocumentContext& context, const DRAWITEMSTRUCT& item) {
    if (item.CtlID == IDC_SETTINGS) {
        DrawSetting(context, item);
        return TRUE;
    }
    return DrawPreviewItem(context, item, 0);
}

} // namespace tzui
