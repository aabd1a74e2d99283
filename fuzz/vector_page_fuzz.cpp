// Any bytes as a small program of drawing calls on one vector page, made through the driver's
// hooked entry points as GDI makes them: block transfers, stretches, paints, copies, path
// fills and text, from source bitmaps of every format with odd widths and strides, top-down
// and bottom-up, through clip regions of no, one or many rectangles, table and RGB
// translations, and solid, hatch and pattern brushes the driver realises on demand. The page's
// orientation code, kind, output method and colour mode come first; the job goes to the
// spooler's memory and is dropped after the page.
//
// Input: four header bytes (orientation, page kind, output method, colour mode), then calls:
// an opcode byte and its operands, each read from the bytes that follow (zero once they end).
#include <windows.h>
#include <winddi.h>
#include <winspool.h>

#include "render/core/devcaps.h"
#include "render/core/devdata.h"
#include "render/core/setup.h"
#include "render/core/spoolbuffer.h"
#include "tzgdi/control.h"
#include "tzgdi/drawing.h"
#include "tzgdi/fonts.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMaxCalls = 48;
constexpr LONG kMaxSide = 48;
constexpr ULONG kMaxClipRects = 12;
constexpr ULONG kMaxGlyphs = 24;

// The bytes of the program, read front to back; zero once they end.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
    uint32_t Long() { return Word() | static_cast<uint32_t>(Word()) << 16; }
    // A coordinate of a transfer's rectangles, a clip's bounds or a brush origin: mostly small,
    // now and then at an extreme. Regions of many rectangles, paths and text come small.
    LONG Coordinate() {
        static constexpr LONG kExtremes[] = {0,          -1,         1 << 20,
                                             -(1 << 20), 0x7FFFFFFF, static_cast<LONG>(0x80000000),
                                             0x3FFFFFFF, 65535};
        const uint8_t kind = Byte();
        if (kind >= 0xF8) {
            return kExtremes[kind & 7];
        }
        return Small();
    }
    LONG Small() { return static_cast<int16_t>(Word()) % 4096; }
    FIX Fix() { return Small() * 16; }
    RECTL Rect() { return {Coordinate(), Coordinate(), Coordinate(), Coordinate()}; }
    RECTL SmallRect() { return {Small(), Small(), Small(), Small()}; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The printer, the device and the fonts: made once.
struct Setting {
    Setting() {
        tzspool::AddPrinter(name, {TZW("TZ-455Pro"), TZW("gfx"), TZW("dat"), TZW("ui"), TZW("")});
        OpenPrinterW(name.data(), &printer, nullptr);
        rgb = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
        device = TzGdiCreateDevice();
        TzGdiSetDeviceRealizeBrush(device, DrvRealizeBrush);
        static constexpr const char16_t* kFaces[] = {u"Sans", u"@Sans", u"Serif"};
        static constexpr LONG kHeights[] = {-40, 24, -7};
        for (size_t i = 0; i < fonts.size(); ++i) {
            LOGFONTW logical = {};
            logical.lfHeight = kHeights[i];
            logical.lfWeight = i == 2 ? 700 : 400;
            logical.lfItalic = i == 2;
            logical.lfEscapement = logical.lfOrientation = i == 1 ? 900 : 0;
            std::u16string(kFaces[i]).copy(reinterpret_cast<char16_t*>(logical.lfFaceName),
                                           LF_FACESIZE - 1);
            fonts[i] = TzGdiCreateFont(&logical);
        }
    }
    tzspool::Text name = TZW("TZ-455Pro fuzz");
    HANDLE printer = nullptr;
    HPALETTE rgb = nullptr;
    HDEV device = nullptr;
    std::array<FONTOBJ*, 3> fonts = {};
};

// The page's setup: A4 on roll at 360 dpi as the interface module writes it, with the page's
// orientation code, kind, output method and colour mode from the program.
tzrender::RenderSetup PageSetup(Reader& in) {
    static constexpr DWORD kMethods[] = {0x8000,     0x8100,     0x8200,     0x8300,
                                         0x80008000, 0x80008100, 0x80008200, 0x80008300};
    static constexpr DWORD kColourModes[] = {0x101, 0x102, 0x110, 0x120, 0x001, 0x201};
    tzrender::RenderSetup setup = {};
    setup.orientation = 1 + in.Byte() % 4;
    setup.pageKind = 1 + in.Byte() % 4;
    setup.outputMethod = kMethods[in.Byte() % std::size(kMethods)];
    if (setup.orientation > 2) {
        setup.outputMethod &= ~0x80000000u;
    }
    setup.colourMode = kColourModes[in.Byte() % std::size(kColourModes)];
    const bool across = setup.orientation % 2 == 0;
    setup.paperX = across ? 2970 : 2100;
    setup.paperY = across ? 2100 : 2970;
    setup.psLength = 2040;
    setup.psWidth = 2910;
    setup.offsetX = setup.offsetY = 30;
    setup.printableX = setup.paperX - 60;
    setup.printableY = setup.paperY - 60;
    setup.scale = 100;
    setup.gdiResolution = 360;
    setup.deviceResolution = 720;
    setup.unitsPerTenthMm = 4;
    setup.autoConnectGap = 50;
    setup.resolutionIndex = 4;
    setup.outputMode = 3;
    setup.adjustMode = 1;
    setup.copies = 1;
    return setup;
}

// The objects of one page's calls, deleted when the page ends.
class Objects {
public:
    Objects(SURFOBJ* page, HPALETTE rgb) : page_(page), rgb_(rgb) {}
    ~Objects() {
        for (SURFOBJ* so : locked_) {
            EngUnlockSurface(so);
        }
        for (HSURF s : surfaces_) {
            EngDeleteSurface(s);
        }
        for (CLIPOBJ* c : clips_) {
            EngDeleteClip(c);
        }
        for (XLATEOBJ* x : xlates_) {
            TzGdiDeleteXlate(x);
        }
        for (BRUSHOBJ* b : brushes_) {
            TzGdiDeleteBrush(b);
        }
        for (STROBJ* s : strings_) {
            TzGdiDeleteString(s);
        }
        for (PATHOBJ* p : paths_) {
            EngDeletePath(p);
        }
    }

    // A bitmap of 1 to 32 bits per pixel, its bits from the program, its stride the least or
    // a few bytes more, top-down or bottom-up; null for no source.
    SURFOBJ* Bitmap(Reader& in) {
        static constexpr ULONG kFormats[] = {BMF_1BPP,  BMF_4BPP,  BMF_8BPP,
                                             BMF_16BPP, BMF_24BPP, BMF_32BPP};
        static constexpr LONG kBits[] = {1, 4, 8, 16, 24, 32};
        const uint8_t kind = in.Byte();
        if (kind % 8 >= std::size(kFormats)) {
            return nullptr;
        }
        const LONG width = 1 + in.Byte() % kMaxSide;
        const LONG height = 1 + in.Byte() % kMaxSide;
        const LONG least = (width * kBits[kind % 8] + 7) / 8;
        const LONG stride = (kind & 0x40) != 0 ? least + (kind >> 3 & 7) : (least + 3) & ~3;
        const FLONG flags = (kind & 0x80) != 0 ? BMF_TOPDOWN : 0;
        HSURF s = reinterpret_cast<HSURF>(
            EngCreateBitmap({width, height}, stride, kFormats[kind % 8], flags, nullptr));
        if (s == nullptr) {
            return nullptr;
        }
        surfaces_.push_back(s);
        SURFOBJ* so = EngLockSurface(s);
        locked_.push_back(so);
        auto* bits = static_cast<BYTE*>(so->pvBits);
        const uint8_t seed = in.Byte();
        for (ULONG i = 0; i < so->cjBits; ++i) {
            bits[i] = static_cast<BYTE>(seed * (i + 1) ^ (i >> 3));
        }
        return so;
    }

    // No clip object, the trivial clip, one rectangle, or a region of up to twelve in rows.
    CLIPOBJ* Clip(Reader& in) {
        const uint8_t kind = in.Byte();
        if (kind % 4 == 0) {
            return nullptr;
        }
        std::vector<RECTL> rects;
        if (kind % 4 == 2) {
            rects.push_back(in.Rect());
        } else if (kind % 4 == 3) {
            const ULONG count = 2 + kind / 4 % (kMaxClipRects - 1);
            LONG top = in.Small();
            for (ULONG i = 0; i < count; ++i) {
                const LONG left = in.Small();
                const LONG height = 1 + in.Byte();
                rects.push_back({left, top, left + 1 + in.Word() % 2048, top + height});
                top += height + in.Byte() % 4;
            }
        }
        CLIPOBJ* clip = TzGdiCreateClip(rects.data(), static_cast<ULONG>(rects.size()));
        if (clip != nullptr) {
            clips_.push_back(clip);
        }
        return clip;
    }

    // No translation, a table of as many entries as the source has colours, or RGB into the
    // page's palette.
    XLATEOBJ* Xlate(Reader& in, const SURFOBJ* source) {
        const uint8_t kind = in.Byte();
        XLATEOBJ* xlate = nullptr;
        if (kind % 3 == 1) {
            ULONG count = 256;
            if (source != nullptr && source->iBitmapFormat == BMF_1BPP) {
                count = 2;
            } else if (source != nullptr && source->iBitmapFormat == BMF_4BPP) {
                count = 16;
            }
            std::vector<ULONG> table(count);
            const ULONG seed = in.Long();
            for (ULONG i = 0; i < count; ++i) {
                table[i] = (seed * (i + 1) + (i << 8)) & 0xFFFFFF;
            }
            xlate = TzGdiCreateTableXlate(table.data(), count);
        } else if (kind % 3 == 2) {
            xlate = TzGdiCreateRgbXlate(rgb_);
        }
        if (xlate != nullptr) {
            xlates_.push_back(xlate);
        }
        return xlate;
    }

    // No brush, a solid colour, a hatch, a pattern of pixel values, or a bitmap pattern: the
    // last three realised by the driver when a call asks for them.
    BRUSHOBJ* Brush(Reader& in) {
        const uint8_t kind = in.Byte();
        BRUSHOBJ* brush = nullptr;
        switch (kind % 5) {
        case 1:
            brush = TzGdiCreateSolidBrush(in.Long() & 0xFFFFFF);
            break;
        case 2:
            brush =
                TzGdiCreateHatchBrush(in.Byte() % 7, in.Long() & 0xFFFFFF, in.Long() & 0xFFFFFF);
            break;
        case 3: {
            const LONG width = 1 + in.Byte() % 16;
            const LONG height = 1 + in.Byte() % 16;
            std::vector<ULONG> pixels(static_cast<size_t>(width * height));
            const ULONG seed = in.Long();
            for (size_t i = 0; i < pixels.size(); ++i) {
                pixels[i] = (seed * static_cast<ULONG>(i + 1)) & 0xFFFFFF;
            }
            brush = TzGdiCreatePatternBrush(pixels.data(), width, height);
            break;
        }
        case 4: {
            SURFOBJ* pattern = Bitmap(in);
            if (pattern != nullptr && pattern->iBitmapFormat != BMF_16BPP &&
                pattern->iBitmapFormat != BMF_32BPP) {
                brush = TzGdiCreateBitmapBrush(pattern, Xlate(in, pattern));
            }
            break;
        }
        default:
            return nullptr;
        }
        if (brush != nullptr) {
            TzGdiSetBrushTarget(brush, page_);
            brushes_.push_back(brush);
        }
        return brush;
    }

    // A string of the program's characters in one of the fonts; null without fonts.
    STROBJ* Text(Reader& in, FONTOBJ* font) {
        if (font == nullptr) {
            return nullptr;
        }
        const ULONG count = in.Byte() % (kMaxGlyphs + 1);
        std::u16string text;
        for (ULONG i = 0; i < count; ++i) {
            const uint8_t c = in.Byte();
            // Now and then a kanji or a full-width form.
            text.push_back(c >= 0xF0 ? static_cast<char16_t>(0x4E00 + c) : c % 0x60 + 0x20);
        }
        const POINTL origin = {in.Coordinate(), in.Coordinate()};
        STROBJ* string = TzGdiCreateText(font, reinterpret_cast<const WCHAR*>(text.data()),
                                         static_cast<ULONG>(text.size()), origin);
        if (string != nullptr) {
            strings_.push_back(string);
        }
        return string;
    }

    // A closed path of up to twelve points.
    PATHOBJ* Path(Reader& in) {
        PATHOBJ* path = EngCreatePath();
        if (path == nullptr) {
            return nullptr;
        }
        paths_.push_back(path);
        POINTFIX start = {in.Fix(), in.Fix()};
        PATHOBJ_bMoveTo(path, start);
        const int count = in.Byte() % 12;
        std::vector<POINTFIX> points;
        for (int i = 0; i < count; ++i) {
            points.push_back({in.Fix(), in.Fix()});
        }
        if (!points.empty()) {
            PATHOBJ_bPolyLineTo(path, points.data(), static_cast<ULONG>(points.size()));
        }
        PATHOBJ_bCloseFigure(path);
        return path;
    }

private:
    SURFOBJ* page_;
    HPALETTE rgb_;
    std::vector<HSURF> surfaces_;
    std::vector<SURFOBJ*> locked_;
    std::vector<CLIPOBJ*> clips_;
    std::vector<XLATEOBJ*> xlates_;
    std::vector<BRUSHOBJ*> brushes_;
    std::vector<STROBJ*> strings_;
    std::vector<PATHOBJ*> paths_;
};

// One drawing call of the program on the page.
void Draw(Reader& in, SURFOBJ* page, Objects& objects, const Setting& setting) {
    const uint8_t call = in.Byte() % 6;
    switch (call) {
    case 0: {
        SURFOBJ* source = objects.Bitmap(in);
        CLIPOBJ* clip = objects.Clip(in);
        XLATEOBJ* xlate = objects.Xlate(in, source);
        BRUSHOBJ* brush = objects.Brush(in);
        RECTL dest = in.Rect();
        POINTL from = {in.Coordinate(), in.Coordinate()};
        POINTL origin = {in.Coordinate(), in.Coordinate()};
        const ROP4 rop4 = in.Word();
        DrvBitBlt(page, source, nullptr, clip, xlate, &dest, source != nullptr ? &from : nullptr,
                  nullptr, brush, &origin, rop4);
        break;
    }
    case 1: {
        SURFOBJ* source = objects.Bitmap(in);
        if (source == nullptr) {
            break;
        }
        CLIPOBJ* clip = objects.Clip(in);
        XLATEOBJ* xlate = objects.Xlate(in, source);
        RECTL dest = in.Rect();
        RECTL from = in.Rect();
        if ((in.Byte() & 1) != 0) {
            // The whole source, as most callers give it.
            from = {0, 0, source->sizlBitmap.cx, source->sizlBitmap.cy};
        }
        COLORADJUSTMENT adjustment = {};
        adjustment.caSize = sizeof adjustment;
        POINTL halftone = {0, 0};
        const ULONG mode = 1 + in.Byte() % 4;
        DrvStretchBlt(page, source, nullptr, clip, xlate, &adjustment, &halftone, &dest, &from,
                      nullptr, mode);
        break;
    }
    case 2: {
        CLIPOBJ* clip = objects.Clip(in);
        BRUSHOBJ* brush = objects.Brush(in);
        POINTL origin = {in.Coordinate(), in.Coordinate()};
        const MIX mix = in.Word();
        if (clip != nullptr && brush != nullptr) {
            DrvPaint(page, clip, brush, &origin, mix);
        }
        break;
    }
    case 3: {
        SURFOBJ* source = objects.Bitmap(in);
        if (source == nullptr) {
            break;
        }
        CLIPOBJ* clip = objects.Clip(in);
        XLATEOBJ* xlate = objects.Xlate(in, source);
        RECTL dest = in.Rect();
        POINTL from = {in.Coordinate(), in.Coordinate()};
        DrvCopyBits(page, source, clip, xlate, &dest, &from);
        break;
    }
    case 4: {
        PATHOBJ* path = objects.Path(in);
        CLIPOBJ* clip = objects.Clip(in);
        BRUSHOBJ* brush = objects.Brush(in);
        POINTL origin = {in.Coordinate(), in.Coordinate()};
        const MIX mix = in.Word();
        const FLONG options = (in.Byte() & 1) != 0 ? FP_WINDINGMODE : FP_ALTERNATEMODE;
        if (path != nullptr && brush != nullptr) {
            DrvFillPath(page, path, clip, brush, &origin, mix, options);
        }
        break;
    }
    default: {
        FONTOBJ* font = setting.fonts[in.Byte() % setting.fonts.size()];
        STROBJ* string = objects.Text(in, font);
        CLIPOBJ* clip = objects.Clip(in);
        if (clip == nullptr) {
            clip = objects.Clip(in);
        }
        BRUSHOBJ* fore = objects.Brush(in);
        BRUSHOBJ* opaque = objects.Brush(in);
        RECTL opaqueRect = in.SmallRect();
        const bool withOpaque = (in.Byte() & 1) != 0;
        const MIX mix = in.Word();
        if (string != nullptr && clip != nullptr && fore != nullptr) {
            DrvTextOut(page, string, font, clip, nullptr, withOpaque ? &opaqueRect : nullptr, fore,
                       opaque, nullptr, mix);
        }
        break;
    }
    }
}

// The device instance for the setup, as DrvEnablePDEV leaves it.
tzrender::DevData* CreateDev(const Setting& setting, const tzrender::RenderSetup& setup) {
    static constexpr char kSentence[] = "\aKesto_PM;*ID105;";
    tzrender::BlockList* blocks = tzrender::CreateBlockList();
    auto* dev =
        static_cast<tzrender::DevData*>(tzrender::BlockAlloc(blocks, sizeof(tzrender::DevData)));
    std::memset(static_cast<void*>(dev), 0, sizeof *dev);
    dev->blocks = blocks;
    dev->writer.printer = setting.printer;
    dev->hdev = setting.device;
    tzrender::FillDevData(dev, setup);
    dev->sentence = static_cast<CHAR*>(tzrender::BlockAlloc(blocks, sizeof kSentence));
    std::memcpy(dev->sentence, kSentence, sizeof kSentence);
    std::strcpy(dev->printerName, "TZ-455Pro");
    TzGdiSetDeviceInstance(setting.device, reinterpret_cast<DHPDEV>(dev));
    return dev;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Setting setting;
    Reader in(data, size);
    WCHAR document[] = TZW("Plan");
    DOC_INFO_1W info = {document, nullptr, nullptr};
    StartDocPrinterW(setting.printer, 1, reinterpret_cast<LPBYTE>(&info));
    tzrender::DevData* dev = CreateDev(setting, PageSetup(in));
    const auto handle = reinterpret_cast<DHPDEV>(dev);
    HSURF surface = DrvEnableSurface(handle);
    SURFOBJ* page = surface != nullptr ? EngLockSurface(surface) : nullptr;
    if (page != nullptr && DrvStartDoc(page, document, 1) && DrvStartPage(page)) {
        {
            Objects objects(page, setting.rgb);
            for (int i = 0; i < kMaxCalls && !in.Done(); ++i) {
                Draw(in, page, objects, setting);
            }
        }
        DrvSendPage(page);
        DrvEndDoc(page, 0);
    }
    if (page != nullptr) {
        EngUnlockSurface(page);
    }
    DrvDisableSurface(handle);
    DrvDisablePDEV(handle);
    EndDocPrinter(setting.printer);
    tzspool::ClearJobs(setting.name);
    return 0;
}
