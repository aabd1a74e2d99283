// The record table: every record type the reader knows, with its smallest size and the
// handler that checks the rest of it and hands it to the sink.
#include "record_table.h"

#include "dib.h"

#include <array>
#include <iterator>

namespace tzemf {
namespace {

constexpr uint32_t kBounds = 8; // the bounds of drawing records follow type and size
constexpr uint32_t kRegionHeader = 32;
constexpr uint32_t kRegionRects = 1;
constexpr uint32_t kLogFontW = 92;
constexpr uint32_t kFaceChars = 32;
constexpr uint32_t kEtoPdy = 0x2000;
constexpr uint32_t kAcSrcAlpha = 0x01;
constexpr uint32_t kMaxDashes = 16; // GDI refuses more style entries
// Object indices of palettes kept, as the device context keeps objects.
constexpr uint32_t kMaxPalettes = 1 << 16;
constexpr uint32_t kDefaultPalette = 0x8000000F; // the stock DEFAULT_PALETTE

// Built from single bytes, so p needs no alignment, then sign-extended: FF FF gives -1, not 65535.
int32_t Le16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

// Checks once that the whole array lies within the record and keeps a pointer into the file.
// Nothing is decoded here: Points::operator[] does that point by point, relying on this check. A
// short point takes 4 bytes, a long one 8.
Points PointsAt(const RecordBytes& r, uint32_t at, uint32_t count, bool shortForm) {
    return {r.Block(at, count, shortForm ? 4 : 8, "point array").data(), count, shortForm};
}

// SAVEDC may be only 8 bytes long and then carries no value, so 0 is passed. The other rows that
// use this handler require 12 bytes.
void Value(const RecordBytes& r, Sink& s, Scratch&) {
    s.OnValue(r.type(), r.size() >= 12 ? r.I32(8) : 0);
}
void PointRecord(const RecordBytes& r, Sink& s, Scratch&) {
    s.OnPoint(r.type(), r.PointAt(8));
}
void Scale(const RecordBytes& r, Sink& s, Scratch&) {
    s.OnScale(r.type(), r.I32(8), r.I32(12), r.I32(16), r.I32(20));
}
// Only MODIFYWORLDTRANSFORM has a mode after the matrix. A SETWORLDTRANSFORM record can end at
// byte 32, where reading one would throw.
void Transform(const RecordBytes& r, Sink& s, Scratch&) {
    s.OnTransform(r.type(), r.XformAt(8), r.type() == kModifyWorldTransform ? r.U32(32) : 0);
}
void ClipRect(const RecordBytes& r, Sink& s, Scratch&) {
    s.OnClipRect(r.type(), r.RectAt(8));
}
// Passes on the type alone. The bounds that FILLPATH, STROKEPATH and STROKEANDFILLPATH carry are
// not read.
void Path(const RecordBytes& r, Sink& s, Scratch&) {
    s.OnPath(r.type());
}

// The sink sees only the long types; the width of the coordinates travels in the Points.
// POLYLINE16 is two past POLYBEZIER16, just as POLYLINE is two past POLYBEZIER, so it arrives as
// POLYLINE.
void Poly(const RecordBytes& r, Sink& s, Scratch&) {
    const bool shortForm = r.type() >= kPolyBezier16;
    // The short records map onto the long ones in the same order.
    const uint32_t type = shortForm ? r.type() - kPolyBezier16 + kPolyBezier : r.type();
    s.OnPoly(type, PointsAt(r, 28, r.U32(24), shortForm));
}

// The counts of the figures come first, then the points of all figures in one run. The sink splits
// that run by the counts, so their sum must equal the total for which the point array is checked;
// otherwise a figure could reach past the array.
void PolyPoly(const RecordBytes& r, Sink& s, Scratch&) {
    const bool shortForm = r.type() >= kPolyBezier16;
    const uint32_t type = shortForm ? r.type() - kPolyPolyline16 + kPolyPolyline : r.type();
    Figures f;
    f.figures = r.U32(24);
    const uint32_t total = r.U32(28);
    f.counts = r.Block(32, f.figures, 4, "figure counts").data();
    // Summed in 64 bits: in 32 bits, counts of 0xFFFFFFFF and 2 would wrap to 1 and match a total
    // of 1.
    uint64_t sum = 0;
    for (uint32_t i = 0; i < f.figures; ++i) {
        sum += f.CountOf(i);
    }
    if (sum != total) {
        r.Fail("figures of " + std::to_string(sum) + " points in all, the record says " +
               std::to_string(total));
    }
    // The block check above has shown that 32 + 4 * figures lies within the record, so this does
    // not wrap. Three figures put the points at byte 44.
    f.points = PointsAt(r, 32 + 4 * f.figures, total, shortForm);
    s.OnPolyPoly(type, f);
}

void ShapeRecord(const RecordBytes& r, Sink& s, Scratch&) {
    s.OnShape(r.type() == kEllipse ? Shape::Ellipse : Shape::Rectangle, r.RectAt(8));
}
void RoundRect(const RecordBytes& r, Sink& s, Scratch&) {
    s.OnRoundRect(r.RectAt(8), r.SizeAt(24));
}
// A type that is none of the first three is taken as a pie, so a new row using this handler needs
// its own case here.
void Arc(const RecordBytes& r, Sink& s, Scratch&) {
    const ArcKind kind = r.type() == kArc     ? ArcKind::Arc
                         : r.type() == kArcTo ? ArcKind::ArcTo
                         : r.type() == kChord ? ArcKind::Chord
                                              : ArcKind::Pie;
    s.OnArc(kind, r.RectAt(8), r.PointAt(24), r.PointAt(32));
}
void AngleArc(const RecordBytes& r, Sink& s, Scratch&) {
    s.OnAngleArc(r.PointAt(8), r.U32(16), r.F32(20), r.F32(24));
}
void Pixel(const RecordBytes& r, Sink& s, Scratch&) {
    s.OnPixel(r.PointAt(8), r.U32(16));
}

// The scratch pen is shared with ExtCreatePen, so it is reset first; otherwise this pen would
// inherit the brush style, hatch or dashes of an earlier one. The width is stored as a point, of
// which only the first coordinate counts, and a negative one such as -3 becomes 0.
void CreatePen(const RecordBytes& r, Sink& s, Scratch& scratch) {
    Pen& pen = scratch.pen;
    pen = Pen{};
    pen.index = r.U32(8);
    pen.style = r.U32(12);
    pen.width = static_cast<uint32_t>(r.I32(16) < 0 ? 0 : r.I32(16));
    pen.colour = r.U32(24);
    s.OnPen(pen);
}

void ExtCreatePen(const RecordBytes& r, Sink& s, Scratch& scratch) {
    Pen& pen = scratch.pen;
    pen.index = r.U32(8);
    pen.style = r.U32(28);
    pen.width = r.U32(32);
    pen.brushStyle = r.U32(36);
    pen.colour = r.U32(40);
    pen.hatch = r.U32(44);
    const uint32_t entries = r.U32(48);
    // Checked before the resize, so a count from the file cannot ask for a large allocation. Zero
    // entries are valid even in a record that ends at byte 52: the block is empty and the resize
    // drops the previous pen's dashes.
    if (entries > kMaxDashes) {
        r.Fail(std::to_string(entries) + " dash entries, more than " + std::to_string(kMaxDashes));
    }
    const auto dashes = r.Block(52, entries, 4, "dash array");
    pen.dashes.resize(entries);
    for (uint32_t i = 0; i < entries; ++i) {
        pen.dashes[i] = Le32(dashes.data() + 4 * i);
    }
    s.OnPen(pen);
}

void CreateBrush(const RecordBytes& r, Sink& s, Scratch&) {
    Brush brush;
    brush.index = r.U32(8);
    brush.style = r.U32(12);
    brush.colour = r.U32(16);
    brush.hatch = r.U32(20);
    s.OnBrush(brush);
}

// The pattern is decoded into scratch.source, which later bitmap records overwrite. A sink that
// needs the pattern after OnBrush returns has to copy it.
void PatternBrush(const RecordBytes& r, Sink& s, Scratch& scratch) {
    Brush brush;
    brush.index = r.U32(8);
    brush.style = 6; // BS_DIBPATTERNPT
    brush.monochrome = r.type() == kCreateMonoBrush;
    DibPlace place = {r.U32(16), r.U32(20), r.U32(24), r.U32(28), r.U32(12), false};
    place.logicalPalette = scratch.palette;
    DecodeDib(r, place, scratch.source);
    brush.pattern = &scratch.source;
    s.OnBrush(brush);
}

void CreateFont(const RecordBytes& r, Sink& s, Scratch& scratch) {
    Font& font = scratch.font;
    font.index = r.U32(8);
    font.height = r.I32(12);
    font.width = r.I32(16);
    font.escapement = r.I32(20);
    font.orientation = r.I32(24);
    font.weight = r.I32(28);
    // Four one-byte fields read as one little-endian word: 0x01000001 means italic, no underline,
    // no strike-out and character set 1.
    const uint32_t flags = r.U32(32); // italic, underline, strike-out, character set
    font.italic = (flags & 0xFF) != 0;
    font.underline = ((flags >> 8) & 0xFF) != 0;
    font.strikeOut = ((flags >> 16) & 0xFF) != 0;
    font.charSet = static_cast<uint8_t>(flags >> 24);
    // The name has a fixed room of 32 UTF-16 units, bytes 40 to 103, which is why the table asks
    // for 12 + 92 = 104 bytes. It ends at the first zero, or after 32 units when there is none.
    const auto face = r.Block(40, kFaceChars, 2, "face name");
    font.face.clear();
    for (uint32_t i = 0; i < kFaceChars; ++i) {
        const auto c = static_cast<char16_t>(face[2 * i] | face[2 * i + 1] << 8);
        if (c == 0) {
            break;
        }
        font.face.push_back(c);
    }
    s.OnFont(font);
}

void CreatePalette(const RecordBytes& r, Sink& s, Scratch& scratch) {
    Palette palette;
    palette.index = r.U32(8);
    // The low half of this word is the palette's version and the high half its number of entries:
    // 0x01000300 gives 256 entries, which fill bytes 16 to 1039.
    const uint32_t count = r.U32(12) >> 16;
    palette.entries = r.Block(16, count, 4, "palette");
    // Bounds the map whatever indices the file uses. A palette with a higher index still reaches
    // the sink, but SelectPalette will not find it.
    if (palette.index < kMaxPalettes) {
        scratch.palettes[palette.index] = palette.entries;
    }
    s.OnPalette(palette);
}

// The stock default palette, or a palette the drawing made; an index of neither leaves the
// selection as it was.
void SelectPalette(const RecordBytes& r, Sink&, Scratch& scratch) {
    // The sink is not told of the selection. It takes effect through logicalPalette, which
    // PatternBrush and Source fill in for the bitmaps decoded after it.
    const uint32_t index = r.U32(8);
    if (index == kDefaultPalette) {
        scratch.palette = {};
    } else if (const auto found = scratch.palettes.find(index); found != scratch.palettes.end()) {
        scratch.palette = found->second;
    }
}

// Region data: a 32-byte header (size, type, count, bytes, bounds) and the rectangles.
Region RegionAt(const RecordBytes& r, uint32_t at, uint32_t bytes) {
    const auto data = r.Block(at, bytes, 1, "region");
    // Makes the header reads below valid and keeps bytes - kRegionHeader from wrapping further
    // down.
    if (bytes < kRegionHeader) {
        r.Fail("region of " + std::to_string(bytes) + " bytes has no header");
    }
    if (Le32(data.data()) != kRegionHeader || Le32(data.data() + 4) != kRegionRects) {
        r.Fail("region header is not one of rectangles");
    }
    Region region;
    region.count = Le32(data.data() + 8);
    // RectAt counts from the start of the record, not of the region, hence the added at.
    region.bounds = r.RectAt(at + 16);
    // The rectangles have to fit twice: in the record here, and in the region's own length below.
    // A region of 64 bytes has room for (64 - 32) / 16 = 2 rectangles, so a count of 3 fails even
    // if the record goes on. The 64-bit sums keep a huge count from wrapping.
    region.rects = r.Block(uint64_t{at} + kRegionHeader, region.count, 16, "region");
    if (uint64_t{region.count} * 16 > bytes - kRegionHeader) {
        r.Fail("region rectangles run past the region's " + std::to_string(bytes) + " bytes");
    }
    return region;
}

// The region data follows each type's own fixed fields, so it starts at a different byte: 16, 32,
// 40 or 28. The length always precedes it.
void RegionRecordOf(const RecordBytes& r, Sink& s, Scratch&) {
    RegionRecord record;
    record.type = r.type();
    switch (r.type()) {
    case kExtSelectClipRgn:
        record.mode = r.U32(12);
        // A length of zero means that no region is given: the sink gets the mode with a default
        // Region. The other types need at least a region header and fail without one.
        if (r.U32(8) != 0) {
            record.region = RegionAt(r, 16, r.U32(8));
        }
        break;
    case kFillRgn:
        record.brush = r.U32(28);
        record.region = RegionAt(r, 32, r.U32(24));
        break;
    case kFrameRgn:
        record.brush = r.U32(28);
        record.frame = r.SizeAt(32);
        record.region = RegionAt(r, 40, r.U32(24));
        break;
    default: // INVERTRGN, PAINTRGN
        record.region = RegionAt(r, 28, r.U32(24));
        break;
    }
    s.OnRegion(record);
}

// The bitmap of a transfer, when its record has one.
const Bitmap* Source(const RecordBytes& r, DibPlace place, const Scratch& scratch, Bitmap& into) {
    // A transfer that only paints with the brush has no bitmap, and the sink then gets null. If
    // just one of the two sizes is zero, the place still goes to DecodeDib.
    if (place.infoSize == 0 && place.bitsSize == 0) {
        return nullptr;
    }
    place.logicalPalette = scratch.palette;
    DecodeDib(r, place, into);
    return &into;
}

// BITBLT, STRETCHBLT, MASKBLT and ALPHABLEND share their first fields.
void BlockTransfer(const RecordBytes& r, Sink& s, Scratch& scratch) {
    Transfer t;
    t.type = r.type();
    t.bounds = r.RectAt(kBounds);
    t.dest = r.PointAt(24);
    t.destSize = r.SizeAt(32);
    const bool blend = r.type() == kAlphaBlend;
    // The same word holds the blend function in ALPHABLEND and a raster operation code in the
    // others. Of that code the third byte selects the operation: 0x00CC0020 gives 0xCC.
    if (blend) {
        t.blend = r.U32(40);
    } else {
        t.rop = r.U32(40) >> 16 & 0xFF;
    }
    t.source = r.PointAt(44);
    t.sourceXform = r.XformAt(52);
    t.sourceBack = r.U32(76);
    // The top byte of the blend function says whether the source has its own alpha: 0x01FF0000
    // sets it, with a constant alpha of 255 in the byte below.
    const bool alpha = blend && ((t.blend >> 24) & kAcSrcAlpha) != 0;
    t.bitmap = Source(r, {r.U32(84), r.U32(88), r.U32(92), r.U32(96), r.U32(80), alpha}, scratch,
                      scratch.source);
    // BITBLT does not scale and has no source size; its record can end at byte 100, where reading
    // one would throw.
    t.sourceSize = r.type() == kBitBlt ? t.destSize : r.SizeAt(100);
    if (r.type() == kMaskBlt) {
        t.maskAt = r.PointAt(108);
        t.mask = Source(r, {r.U32(120), r.U32(124), r.U32(128), r.U32(132), r.U32(116), false},
                        scratch, scratch.mask);
    }
    s.OnTransfer(t);
}

// The fields are in another order than in BlockTransfer: the source comes before the bitmap's
// place, and the destination size comes last, after the raster operation.
void StretchDiBits(const RecordBytes& r, Sink& s, Scratch& scratch) {
    Transfer t;
    t.type = r.type();
    t.bounds = r.RectAt(kBounds);
    t.dest = r.PointAt(24);
    t.source = r.PointAt(32);
    t.sourceSize = r.SizeAt(40);
    t.rop = r.U32(68) >> 16 & 0xFF;
    t.destSize = r.SizeAt(72);
    t.bitmap = Source(r, {r.U32(48), r.U32(52), r.U32(56), r.U32(60), r.U32(64), false}, scratch,
                      scratch.source);
    s.OnTransfer(t);
}

// This record neither scales nor names a raster operation, so the destination takes the source's
// size and the operation is a plain copy. The two extra values at the end of the place are the
// first scan line and the number of lines the record holds, as it may carry just a band of the
// bitmap.
void SetDiBitsToDevice(const RecordBytes& r, Sink& s, Scratch& scratch) {
    Transfer t;
    t.type = r.type();
    t.bounds = r.RectAt(kBounds);
    t.dest = r.PointAt(24);
    t.source = r.PointAt(32);
    t.sourceSize = r.SizeAt(40);
    t.destSize = t.sourceSize;
    t.rop = 0xCC; // SRCCOPY
    t.bitmap = Source(
        r, {r.U32(48), r.U32(52), r.U32(56), r.U32(60), r.U32(64), false, r.U32(68), r.U32(72)},
        scratch, scratch.source);
    s.OnTransfer(t);
}

// The offsets of the string and the spacing count from the start of the record, and both blocks
// are checked against its end. The characters are passed as raw bytes, so the sink must use the
// type to tell 2-byte from 1-byte ones.
void TextOut(const RecordBytes& r, Sink& s, Scratch&) {
    Text t;
    t.type = r.type();
    t.bounds = r.RectAt(kBounds);
    t.graphicsMode = r.U32(24);
    t.xScale = r.F32(28);
    t.yScale = r.F32(32);
    t.reference = r.PointAt(36);
    t.count = r.U32(44);
    const uint32_t stringAt = r.U32(48);
    t.options = r.U32(52);
    t.rect = r.RectAt(56);
    const uint32_t dxAt = r.U32(72);
    t.chars = r.Block(stringAt, t.count, t.type == kExtTextOutW ? 2 : 1, "string");
    // An offset of 0 means no spacing, and dx stays as constructed. Otherwise each character has
    // one 4-byte advance, or two with kEtoPdy: 5 characters take 20 or 40 bytes.
    if (dxAt != 0) {
        t.dx = r.Block(dxAt, t.count, (t.options & kEtoPdy) != 0 ? 8 : 4, "spacing array");
    }
    s.OnText(t);
}

// The content is not used, but a length that runs past the record is still an error.
void Comment(const RecordBytes& r, Sink&, Scratch&) {
    r.Block(12, r.U32(8), 1, "comment");
}

// Records of no meaning for a printer's page, read and passed over.
void Ignored(const RecordBytes&, Sink&, Scratch&) {}

// A row's smallest size should cover the fixed fields its handler reads, so that a short record is
// refused before the sink is called. Rows with a null handler are skipped without that size check.
// A type may appear once only, as a second row would replace the first in kRowOfType. HEADER has
// no row, so a further record of that type is skipped like an unknown one.
constexpr RecordKind kRecords[] = {
    {kPolyBezier, "POLYBEZIER", 28, Poly},
    {kPolygon, "POLYGON", 28, Poly},
    {kPolyline, "POLYLINE", 28, Poly},
    {kPolyBezierTo, "POLYBEZIERTO", 28, Poly},
    {kPolylineTo, "POLYLINETO", 28, Poly},
    {kPolyPolyline, "POLYPOLYLINE", 32, PolyPoly},
    {kPolyPolygon, "POLYPOLYGON", 32, PolyPoly},
    {kSetWindowExtEx, "SETWINDOWEXTEX", 16, PointRecord},
    {kSetWindowOrgEx, "SETWINDOWORGEX", 16, PointRecord},
    {kSetViewportExtEx, "SETVIEWPORTEXTEX", 16, PointRecord},
    {kSetViewportOrgEx, "SETVIEWPORTORGEX", 16, PointRecord},
    {kSetBrushOrgEx, "SETBRUSHORGEX", 16, PointRecord},
    {kEof, "EOF", 20, Ignored},
    {kSetPixelV, "SETPIXELV", 20, Pixel},
    {kSetMapperFlags, "SETMAPPERFLAGS", 12, Ignored},
    {kSetMapMode, "SETMAPMODE", 12, Value},
    {kSetBkMode, "SETBKMODE", 12, Value},
    {kSetPolyFillMode, "SETPOLYFILLMODE", 12, Value},
    {kSetRop2, "SETROP2", 12, Value},
    {kSetStretchBltMode, "SETSTRETCHBLTMODE", 12, Value},
    {kSetTextAlign, "SETTEXTALIGN", 12, Value},
    {kSetColorAdjustment, "SETCOLORADJUSTMENT", 32, Ignored},
    {kSetTextColor, "SETTEXTCOLOR", 12, Value},
    {kSetBkColor, "SETBKCOLOR", 12, Value},
    {kOffsetClipRgn, "OFFSETCLIPRGN", 16, PointRecord},
    {kMoveToEx, "MOVETOEX", 16, PointRecord},
    {kSetMetaRgn, "SETMETARGN", 8, Path},
    {kExcludeClipRect, "EXCLUDECLIPRECT", 24, ClipRect},
    {kIntersectClipRect, "INTERSECTCLIPRECT", 24, ClipRect},
    {kScaleViewportExtEx, "SCALEVIEWPORTEXTEX", 24, Scale},
    {kScaleWindowExtEx, "SCALEWINDOWEXTEX", 24, Scale},
    {kSaveDc, "SAVEDC", 8, Value},
    {kRestoreDc, "RESTOREDC", 12, Value},
    {kSetWorldTransform, "SETWORLDTRANSFORM", 32, Transform},
    {kModifyWorldTransform, "MODIFYWORLDTRANSFORM", 36, Transform},
    {kSelectObject, "SELECTOBJECT", 12, Value},
    {kCreatePen, "CREATEPEN", 28, CreatePen},
    {kCreateBrushIndirect, "CREATEBRUSHINDIRECT", 24, CreateBrush},
    {kDeleteObject, "DELETEOBJECT", 12, Value},
    {kAngleArc, "ANGLEARC", 28, AngleArc},
    {kEllipse, "ELLIPSE", 24, ShapeRecord},
    {kRectangle, "RECTANGLE", 24, ShapeRecord},
    {kRoundRect, "ROUNDRECT", 32, RoundRect},
    {kArc, "ARC", 40, Arc},
    {kChord, "CHORD", 40, Arc},
    {kPie, "PIE", 40, Arc},
    {kSelectPalette, "SELECTPALETTE", 12, SelectPalette},
    {kCreatePalette, "CREATEPALETTE", 16, CreatePalette},
    {kSetPaletteEntries, "SETPALETTEENTRIES", 20, Ignored},
    {kResizePalette, "RESIZEPALETTE", 16, Ignored},
    {kRealizePalette, "REALIZEPALETTE", 8, Ignored},
    {kExtFloodFill, "EXTFLOODFILL", 24, nullptr},
    {kLineTo, "LINETO", 16, PointRecord},
    {kArcTo, "ARCTO", 40, Arc},
    {kPolyDraw, "POLYDRAW", 28, nullptr},
    {kSetArcDirection, "SETARCDIRECTION", 12, Value},
    {kSetMiterLimit, "SETMITERLIMIT", 12, Value},
    {kBeginPath, "BEGINPATH", 8, Path},
    {kEndPath, "ENDPATH", 8, Path},
    {kCloseFigure, "CLOSEFIGURE", 8, Path},
    {kFillPath, "FILLPATH", 24, Path},
    {kStrokeAndFillPath, "STROKEANDFILLPATH", 24, Path},
    {kStrokePath, "STROKEPATH", 24, Path},
    {kFlattenPath, "FLATTENPATH", 8, Path},
    {kWidenPath, "WIDENPATH", 8, Path},
    {kSelectClipPath, "SELECTCLIPPATH", 12, Value},
    {kAbortPath, "ABORTPATH", 8, Path},
    {kGdiComment, "GDICOMMENT", 12, Comment},
    {kFillRgn, "FILLRGN", 32, RegionRecordOf},
    {kFrameRgn, "FRAMERGN", 40, RegionRecordOf},
    {kInvertRgn, "INVERTRGN", 28, RegionRecordOf},
    {kPaintRgn, "PAINTRGN", 28, RegionRecordOf},
    {kExtSelectClipRgn, "EXTSELECTCLIPRGN", 16, RegionRecordOf},
    {kBitBlt, "BITBLT", 100, BlockTransfer},
    {kStretchBlt, "STRETCHBLT", 108, BlockTransfer},
    {kMaskBlt, "MASKBLT", 136, BlockTransfer},
    {79, "PLGBLT", 140, nullptr},
    {kSetDiBitsToDevice, "SETDIBITSTODEVICE", 76, SetDiBitsToDevice},
    {kStretchDiBits, "STRETCHDIBITS", 80, StretchDiBits},
    {kExtCreateFontIndirectW, "EXTCREATEFONTINDIRECTW", 12 + kLogFontW, CreateFont},
    {kExtTextOutA, "EXTTEXTOUTA", 76, TextOut},
    {kExtTextOutW, "EXTTEXTOUTW", 76, TextOut},
    {kPolyBezier16, "POLYBEZIER16", 28, Poly},
    {kPolygon16, "POLYGON16", 28, Poly},
    {kPolyline16, "POLYLINE16", 28, Poly},
    {kPolyBezierTo16, "POLYBEZIERTO16", 28, Poly},
    {kPolylineTo16, "POLYLINETO16", 28, Poly},
    {kPolyPolyline16, "POLYPOLYLINE16", 32, PolyPoly},
    {kPolyPolygon16, "POLYPOLYGON16", 32, PolyPoly},
    {92, "POLYDRAW16", 28, nullptr},
    {kCreateMonoBrush, "CREATEMONOBRUSH", 32, PatternBrush},
    {kCreateDibPatternBrushPt, "CREATEDIBPATTERNBRUSHPT", 32, PatternBrush},
    {kExtCreatePen, "EXTCREATEPEN", 52, ExtCreatePen},
    {96, "POLYTEXTOUTA", 40, nullptr},
    {97, "POLYTEXTOUTW", 40, nullptr},
    {kSetIcmMode, "SETICMMODE", 12, Ignored},
    {99, "CREATECOLORSPACE", 12, Ignored},
    {100, "SETCOLORSPACE", 12, Ignored},
    {101, "DELETECOLORSPACE", 12, Ignored},
    {kAlphaBlend, "ALPHABLEND", 108, BlockTransfer},
    {kSetLayout, "SETLAYOUT", 12, Ignored},
    {116, "TRANSPARENTBLT", 108, nullptr},
    {118, "GRADIENTFILL", 36, nullptr},
    {120, "SETTEXTJUSTIFICATION", 16, Ignored},
    {122, "CREATECOLORSPACEW", 12, Ignored},
};

// Types run from 1 to 122: a table by type finds a row without a search.
constexpr uint32_t kTypes = 128;
// Built at compile time, with 0xFF for types that have no row. A row whose type is 128 or more
// would index past the array, which is an error in a constant expression, so the build stops until
// kTypes is raised.
constexpr std::array<uint8_t, kTypes> kRowOfType = [] {
    std::array<uint8_t, kTypes> rows{};
    rows.fill(0xFF);
    for (std::size_t i = 0; i < std::size(kRecords); ++i) {
        rows[kRecords[i].type] = static_cast<uint8_t>(i);
    }
    return rows;
}();
// Row numbers are stored in a byte and must stay below the 0xFF marker.
static_assert(std::size(kRecords) < 0xFF);

} // namespace

// The range is tested first because it guards the table access: type 200 gives null without
// touching the array.
const RecordKind* FindRecord(uint32_t type) {
    if (type >= kTypes || kRowOfType[type] == 0xFF) {
        return nullptr;
    }
    return &kRecords[kRowOfType[type]];
}

// Names the header itself, since it has no row. Records that are known but not played still get
// their name, such as PLGBLT; type 200 becomes "type 200".
std::string RecordName(uint32_t type) {
    if (type == kHeader) {
        return "HEADER";
    }
    const RecordKind* kind = FindRecord(type);
    return kind != nullptr ? kind->name : "type " + std::to_string(type);
}

// Both forms come out as 32-bit points, so callers need not care which the file used: the short
// bytes 10 00 F0 FF give (16, -16). The index is not checked and must be below the count given to
// PointsAt.
Point Points::operator[](uint32_t i) const {
    if (shortForm) {
        return {Le16(data + 4 * i), Le16(data + 4 * i + 2)};
    }
    return {static_cast<int32_t>(Le32(data + 8 * i)), static_cast<int32_t>(Le32(data + 8 * i + 4))};
}

// The index is not checked here; it must be below figures, the number PolyPoly checked the block
// for.
uint32_t Figures::CountOf(uint32_t figure) const {
    return Le32(counts + 4 * figure);
}

// Decodes from the file on each call. The index must be below count; RegionAt has limited count *
// 16 to the region's 32-bit length, so 16 * i does not wrap.
Rect Region::operator[](uint32_t i) const {
    const uint8_t* p = rects.data() + 16 * i;
    return {static_cast<int32_t>(Le32(p)), static_cast<int32_t>(Le32(p + 4)),
            static_cast<int32_t>(Le32(p + 8)), static_cast<int32_t>(Le32(p + 12))};
}

} // namespace tzemf
