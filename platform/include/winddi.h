// Native stand-in for the printer driver interface: the records GDI and a graphics driver
// exchange, the DDI entry points a driver implements and the engine services it calls
// (implemented in platform/gdi/).
#pragma once

#include <windows.h>

// Declares the records and calls through which a graphics engine and a printer driver work
// together. The engine gets a table of numbered functions from DrvEnableDriver, has DrvEnablePDEV
// describe the device in GDIINFO and DEVINFO, completes the PDEV, enables a surface, and then
// sends document, page and drawing calls; teardown runs in the reverse order. Drawing calls pass
// objects such as SURFOBJ, CLIPOBJ, BRUSHOBJ and PATHOBJ, whose public fields are read directly
// and whose remaining content is reached through engine services. Field order and widths are part
// of the contract, since both sides read the same memory.
typedef ULONG FLONG;
// Signed 28.4 fixed point: the low four bits are sixteenths, so 2.5 pixels is 40 and 16 is one
// whole pixel. Shift or divide by 16 before using a value as a pixel coordinate.
typedef LONG FIX;
// A decimal scaled by 10000: a chromaticity of 0.3127 is stored as 3127, a gamma of 1.0 as 10000.
typedef LONG LDECI4;
typedef FLOAT FLOATL;
// Two binary raster operations in one value: the low byte applies to the foreground, the next byte
// to the background. 0x0D0D therefore copies the pen or brush in both cases.
typedef ULONG MIX;
// Two ternary raster operations: the low byte applies where the mask is 1, the next byte where it
// is 0. 0xCCCC copies the source throughout; 0xAACC copies it under the mask and leaves the
// destination alone elsewhere.
typedef ULONG ROP4;
typedef ULONG HGLYPH;
typedef USHORT* PUSHORT;

// Holds no tag saying which member is valid. In LINEATTRS the flag LA_GEOMETRIC decides: e for
// geometric lines, l for cosmetic ones. Reading the wrong member gives nonsense, as 1.0f seen
// through l is 1065353216.
typedef union _FLOAT_LONG {
    FLOATL e;
    LONG l;
} FLOAT_LONG, *PFLOAT_LONG;

typedef struct _POINTFIX {
    FIX x;
    FIX y;
} POINTFIX, *PPOINTFIX;

// Pointers to distinct incomplete types, so mixing up two kinds of handle fails to compile. DHPDEV
// and DHSURF are values the driver chooses and gets back unchanged; HSURF and HDEV belong to the
// engine.
typedef struct dhpdev__* DHPDEV;
typedef struct dhsurf__* DHSURF;
typedef struct hsurf__* HSURF;
typedef struct hdev__* HDEV;

// Device-independent GDI records that the driver interface uses.
#define LF_FACESIZE 32

typedef struct tagLOGFONTW {
    // Negative heights ask for an em height, positive ones for a cell height. Ten points at 600
    // dpi is -(10 * 600 / 72), about -83.
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *PLOGFONTW;

typedef struct tagCOLORADJUSTMENT {
    // Holds the record's size in bytes: twelve 16-bit fields make 24.
    WORD caSize;
    WORD caFlags;
    WORD caIlluminantIndex;
    WORD caRedGamma;
    WORD caGreenGamma;
    WORD caBlueGamma;
    WORD caReferenceBlack;
    WORD caReferenceWhite;
    SHORT caContrast;
    SHORT caBrightness;
    SHORT caColorfulness;
    SHORT caRedGreenTint;
} COLORADJUSTMENT, *PCOLORADJUSTMENT;

#define DT_RASPRINTER 2
#define SHIFTJIS_CHARSET 128
#define NEXTBAND 3
#define QUERYESCSUPPORT 8

// Driver entry.
#define DDI_DRIVER_VERSION_NT4 0x00020000
#define DDI_DRIVER_VERSION_NT5 0x00030000
#define DRVQUERY_USERMODE 1

// A placeholder signature that lets functions of different types share one table. Cast each
// pointer back to its real type before the call; the compiler cannot notice an index paired with
// the wrong function.
typedef LONG_PTR (*PFN)();

typedef struct _DRVFN {
    ULONG iFunc;
    PFN pfn;
} DRVFN, *PDRVFN;

// The engine reads the table after DrvEnableDriver has returned, so pdrvfn must point to storage
// that outlives the call, such as a static array. The count c must match its number of entries.
typedef struct tagDRVENABLEDATA {
    ULONG iDriverVersion;
    ULONG c;
    DRVFN* pdrvfn;
} DRVENABLEDATA, *PDRVENABLEDATA;

// These numbers identify functions across the binary interface. The gaps, such as 5 and 6, belong
// to functions not listed here, so the values must not be renumbered to close them.
#define INDEX_DrvEnablePDEV 0L
#define INDEX_DrvCompletePDEV 1L
#define INDEX_DrvDisablePDEV 2L
#define INDEX_DrvEnableSurface 3L
#define INDEX_DrvDisableSurface 4L
#define INDEX_DrvResetPDEV 7L
#define INDEX_DrvRealizeBrush 12L
#define INDEX_DrvDitherColor 13L
#define INDEX_DrvStrokePath 14L
#define INDEX_DrvFillPath 15L
#define INDEX_DrvStrokeAndFillPath 16L
#define INDEX_DrvPaint 17L
#define INDEX_DrvBitBlt 18L
#define INDEX_DrvCopyBits 19L
#define INDEX_DrvStretchBlt 20L
#define INDEX_DrvTextOut 23L
#define INDEX_DrvEscape 24L
#define INDEX_DrvDrawEscape 25L
#define INDEX_DrvSendPage 32L
#define INDEX_DrvStartPage 33L
#define INDEX_DrvEndDoc 34L
#define INDEX_DrvStartDoc 35L
#define INDEX_DrvGetGlyphMode 37L
#define INDEX_DrvStartBanding 57L
#define INDEX_DrvNextBand 58L

// Device capabilities handed to GDI.
typedef struct _CIECHROMA {
    LDECI4 x;
    LDECI4 y;
    LDECI4 Y;
} CIECHROMA;

typedef struct _COLORINFO {
    CIECHROMA Red;
    CIECHROMA Green;
    CIECHROMA Blue;
    CIECHROMA Cyan;
    CIECHROMA Magenta;
    CIECHROMA Yellow;
    CIECHROMA AlignmentWhite;
    LDECI4 RedGamma;
    LDECI4 GreenGamma;
    LDECI4 BlueGamma;
    LDECI4 MagentaInCyanDye;
    LDECI4 YellowInCyanDye;
    LDECI4 CyanInMagentaDye;
    LDECI4 YellowInMagentaDye;
    LDECI4 CyanInYellowDye;
    LDECI4 MagentaInYellowDye;
} COLORINFO, *PCOLORINFO;

// The sizes and resolutions must agree with one another: a printable width of 8 inches at 600 dpi
// is 4800 in ulHorzRes and about 203 mm in ulHorzSize. DrvEnablePDEV gets this record as an
// untyped array with its size in cjCaps and must not write beyond that size.
typedef struct _GDIINFO {
    ULONG ulVersion;
    ULONG ulTechnology;
    ULONG ulHorzSize;
    ULONG ulVertSize;
    ULONG ulHorzRes;
    ULONG ulVertRes;
    ULONG cBitsPixel;
    ULONG cPlanes;
    ULONG ulNumColors;
    FLONG flRaster;
    ULONG ulLogPixelsX;
    ULONG ulLogPixelsY;
    FLONG flTextCaps;
    ULONG ulDACRed;
    ULONG ulDACGreen;
    ULONG ulDACBlue;
    ULONG ulAspectX;
    ULONG ulAspectY;
    ULONG ulAspectXY;
    LONG xStyleStep;
    LONG yStyleStep;
    LONG denStyleStep;
    POINTL ptlPhysOffset;
    SIZEL szlPhysSize;
    ULONG ulNumPalReg;
    COLORINFO ciDevice;
    ULONG ulDevicePelsDPI;
    ULONG ulPrimaryOrder;
    ULONG ulHTPatternSize;
    ULONG ulHTOutputFormat;
    FLONG flHTFlags;
    ULONG ulVRefresh;
    ULONG ulBltAlignment;
    ULONG ulPanningHorzRes;
    ULONG ulPanningVertRes;
    ULONG xPanningAlignment;
    ULONG yPanningAlignment;
    ULONG cxHTPat;
    ULONG cyHTPat;
    LPBYTE pHTPatA;
    LPBYTE pHTPatB;
    LPBYTE pHTPatC;
    ULONG flShadeBlend;
    ULONG ulPhysicalPixelCharacteristics;
    ULONG ulPhysicalPixelGamma;
} GDIINFO, *PGDIINFO;

#define HT_FORMAT_1BPP 0
#define HT_FORMAT_4BPP 2
#define HT_FORMAT_8BPP 4
#define HT_FORMAT_24BPP 6
#define HT_FLAG_HAS_BLACK_DYE 0x00000002

#define GCAPS_BEZIERS 0x00000001

// The driver creates hpalDefault with EngCreatePalette and stays its owner, so it deletes the
// palette when the PDEV is disabled. iDitherFormat takes a BMF_ code.
typedef struct _DEVINFO {
    FLONG flGraphicsCaps;
    LOGFONTW lfDefaultFont;
    LOGFONTW lfAnsiVarFont;
    LOGFONTW lfAnsiFixFont;
    ULONG cFonts;
    ULONG iDitherFormat;
    USHORT cxDither;
    USHORT cyDither;
    HPALETTE hpalDefault;
    FLONG flGraphicsCaps2;
} DEVINFO, *PDEVINFO;

// Surfaces.
#define BMF_1BPP 1L
// These are format codes, not bit counts: 24 bits per pixel is code 5. Map the code to a depth
// before computing row sizes.
#define BMF_4BPP 2L
#define BMF_8BPP 3L
#define BMF_16BPP 4L
#define BMF_24BPP 5L
#define BMF_32BPP 6L
// Belongs to the flags in fjBitmap, a separate set from the format codes even though the values
// overlap.
#define BMF_TOPDOWN 0x0001
#define BMF_NOZEROINIT 0x0002

#define STYPE_BITMAP 0L
#define STYPE_DEVICE 1L

// Row y starts at pvScan0 + y * lDelta, and lDelta is negative for bottom-up bitmaps. At 24 bits,
// 101 pixels need 303 bytes, padded to 304; with 50 bottom-up rows lDelta is -304 and pvScan0 lies
// 49 * 304 = 14896 bytes after pvBits. Walking up from pvBits instead would turn the image upside
// down.
typedef struct _SURFOBJ {
    DHSURF dhsurf;
    HSURF hsurf;
    DHPDEV dhpdev;
    HDEV hdev;
    SIZEL sizlBitmap;
    ULONG cjBits;
    PVOID pvBits;
    PVOID pvScan0;
    LONG lDelta;
    ULONG iUniq;
    ULONG iBitmapFormat;
    USHORT iType;
    USHORT fjBitmap;
} SURFOBJ;

// Combined into flHooks of EngAssociateSurface to choose the drawing calls that go to the driver.
// A hooked call also needs its function in the DRVFN table.
#define HOOK_BITBLT 0x00000001
#define HOOK_STRETCHBLT 0x00000002
#define HOOK_TEXTOUT 0x00000008
#define HOOK_PAINT 0x00000010
#define HOOK_STROKEPATH 0x00000020
#define HOOK_FILLPATH 0x00000040
#define HOOK_STROKEANDFILLPATH 0x00000080
#define HOOK_COPYBITS 0x00000400

// Palettes.
#define PAL_INDEXED 0x00000001
// Uses the three colour masks of EngCreatePalette, for example 0xF800, 0x07E0 and 0x001F for 5-6-5
// pixels, where PAL_INDEXED uses the colour array instead.
#define PAL_BITFIELDS 0x00000002
#define PAL_RGB 0x00000004
#define PAL_BGR 0x00000008

// Drawing objects (public parts).
// Clip objects: how complex the region is, and its enumeration as rectangles.
#define DC_TRIVIAL 0
// Values of iDComplexity. DC_TRIVIAL needs no clipping, DC_RECT is clipped to rclBounds alone, and
// DC_COMPLEX needs the rectangles enumerated, because rclBounds then also covers areas outside the
// region.
#define DC_RECT 1
#define DC_COMPLEX 3
#define FC_RECT 1
#define FC_COMPLEX 3
#define CT_RECTANGLES 0L
#define CD_RIGHTDOWN 0x00000000L
#define CD_LEFTDOWN 0x00000001L
#define CD_RIGHTUP 0x00000002L
#define CD_LEFTUP 0x00000003L
#define CD_ANY 0x00000004L
// The direction codes are built from these two bits: CD_LEFTUP is 1 | 2 = 3. The order matters
// when source and destination overlap, as a wrong one overwrites pixels not yet copied.
#define CD_LEFTWARDS 0x00000001L
#define CD_UPWARDS 0x00000002L

typedef struct _ENUMRECTS {
    // The number of rectangles that follow; arcl is declared with one element but runs on in the
    // caller's buffer. Room for ten takes 4 + 10 * 16 = 164 bytes, and that is the size to pass to
    // CLIPOBJ_bEnum.
    ULONG c;
    RECTL arcl[1];
} ENUMRECTS;

typedef struct _RECTFX {
    FIX xLeft;
    FIX yTop;
    FIX xRight;
    FIX yBottom;
} RECTFX, *PRECTFX;

typedef struct _CLIPOBJ {
    ULONG iUniq;
    RECTL rclBounds;
    BYTE iDComplexity;
    BYTE iFComplexity;
    BYTE iMode;
    BYTE fjOptions;
} CLIPOBJ;

typedef struct _BRUSHOBJ {
    // 0xFFFFFFFF marks a brush that is not a solid colour; its pattern then comes from
    // BRUSHOBJ_pvGetRbrush. Using the value as a colour without this test paints patterns wrongly.
    ULONG iSolidColor;
    PVOID pvRbrush;
    FLONG flColorType;
} BRUSHOBJ;

// A null XLATEOBJ pointer or XO_TRIVIAL means pixel values pass unchanged. With XO_TABLE the
// source value indexes pulXlate, which has cEntries entries; otherwise translate through
// XLATEOBJ_iXlate.
typedef struct _XLATEOBJ {
    ULONG iUniq;
    FLONG flXlate;
    USHORT iSrcType;
    USHORT iDstType;
    ULONG cEntries;
    ULONG* pulXlate;
} XLATEOBJ;

typedef struct _XFORMOBJ {
    ULONG ulReserved;
} XFORMOBJ;

// A world-to-device transform: x' = x * eM11 + y * eM21 + eDx, y' = x * eM12 + y * eM22 + eDy.
typedef struct _XFORML {
    // Doubling the size and moving by (10, 20) has eM11 = eM22 = 2, eM12 = eM21 = 0, eDx = 10 and
    // eDy = 20, which takes (3, 4) to (16, 28).
    FLOATL eM11;
    FLOATL eM12;
    FLOATL eM21;
    FLOATL eM22;
    FLOATL eDx;
    FLOATL eDy;
} XFORML, *PXFORML;

// XFORMOBJ_bApplyXform: whole units to whole units, back, whole units to 28.4, 28.4 back.
#define XF_LTOL 0L
#define XF_INV_LTOL 1L
// The output is FIX, not whole units: under the identity transform (1, 2) becomes (16, 32).
#define XF_LTOFX 2L
#define XF_INV_FXTOL 3L

// Classes returned by XFORMOBJ_iGetXform, from simplest to most general, so that a caller can take
// a shorter path. DDI_ERROR reports failure and must be tested before the class.
#define GX_IDENTITY 0L
#define GX_OFFSET 1L
#define GX_SCALE 2L
#define GX_GENERAL 3L
#define DDI_ERROR 0xFFFFFFFF

typedef struct _PATHOBJ {
    FLONG fl;
    ULONG cCurves;
} PATHOBJ;

// Paths: figures of lines and Bezier curves in 28.4 fixed point.
#define PO_BEZIERS 0x00000001
#define PO_ALL_INTEGERS 0x00000004
#define PD_BEGINSUBPATH 0x00000001
#define PD_ENDSUBPATH 0x00000002
#define PD_RESETSTYLE 0x00000004
#define PD_CLOSEFIGURE 0x00000008
// Points come in threes, two control points and an end point, continuing from the last point
// reached. With PD_BEGINSUBPATH the start point comes first, so seven points are one start and two
// curves.
#define PD_BEZIERS 0x00000010

// One batch from PATHOBJ_bEnum. A figure may span several batches, so keep the current point
// between them and start a new figure only at PD_BEGINSUBPATH.
typedef struct _PATHDATA {
    FLONG flags;
    ULONG count;
    POINTFIX* pptfx;
} PATHDATA, *PPATHDATA;

// Fill rules and line attributes.
#define FP_ALTERNATEMODE 1L
// Counts the direction of crossings, where FP_ALTERNATEMODE counts only their parity. Two nested
// squares drawn in the same direction are filled throughout here but leave a hole in alternate
// mode.
#define FP_WINDINGMODE 2L
#define LA_GEOMETRIC 0x00000001
#define LA_ALTERNATE 0x00000002
#define LA_STARTGAP 0x00000004
#define LA_STYLED 0x00000008
#define JOIN_ROUND 0L
#define JOIN_BEVEL 1L
#define JOIN_MITER 2L
#define ENDCAP_ROUND 0L
#define ENDCAP_SQUARE 1L
#define ENDCAP_BUTT 2L

// Colour translation between a source's and a destination's pixel values.
#define XO_TRIVIAL 0x00000001
#define XO_TABLE 0x00000002

// Stretching modes.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4

// Glyphs as 1-bit images: rows of whole bytes, the leftmost pixel in the high bit.
typedef struct _GLYPHBITS {
    POINTL ptlOrigin;
    SIZEL sizlBitmap;
    // First byte of an array that continues past the record. Rows are not padded to four bytes: a
    // glyph 10 pixels wide and 12 high takes 2 * 12 = 24 bytes.
    BYTE aj[1];
} GLYPHBITS;

// Carries no tag either: the member to read follows from the glyph form in use, bitmap or path.
typedef union _GLYPHDEF {
    GLYPHBITS* pgb;
    struct _PATHOBJ* ppo;
} GLYPHDEF;

typedef struct _GLYPHPOS {
    HGLYPH hg;
    GLYPHDEF* pgdf;
    POINTL ptl;
} GLYPHPOS, *PGLYPHPOS;

// A null pgp means the positions are not all at hand and must be fetched in batches with
// STROBJ_bEnum. With a nonzero ulCharInc the glyphs are evenly spaced, and the driver derives the
// positions after the first from that increment.
typedef struct _STROBJ {
    ULONG cGlyphs;
    FLONG flAccel;
    ULONG ulCharInc;
    RECTL rclBkGround;
    GLYPHPOS* pgp;
    LPWSTR pwszOrg;
} STROBJ;

// iUniq identifies a font realization and suits a cache key. pvConsumer is the driver's own slot
// for data tied to the font; pvProducer is not the driver's to change.
typedef struct _FONTOBJ {
    ULONG iUniq;
    ULONG iFace;
    ULONG cxMax;
    FLONG flFontType;
    ULONG_PTR iTTUniq;
    ULONG_PTR iFile;
    SIZE sizLogResPpi;
    ULONG ulStyleSize;
    PVOID pvConsumer;
    PVOID pvProducer;
} FONTOBJ;

typedef SHORT FWORD;
typedef LONG_PTR PTRDIFF;

// The ten classification bytes of a face.
typedef struct _PANOSE {
    BYTE bFamilyType;
    BYTE bSerifStyle;
    BYTE bWeight;
    BYTE bProportion;
    BYTE bContrast;
    BYTE bStrokeVariation;
    BYTE bArmStyle;
    BYTE bLetterform;
    BYTE bMidline;
    BYTE bXHeight;
} PANOSE;

// A face's metrics in its notional units; the names are zero-terminated UTF-16 texts at byte
// offsets (dpwsz...) from the record's start.
typedef struct _IFIMETRICS {
    ULONG cjThis;
    ULONG cjIfiExtra;
    // Convert the record pointer to a byte pointer before adding an offset; adding it to a
    // PIFIMETRICS would scale it by the size of the record.
    PTRDIFF dpwszFamilyName;
    PTRDIFF dpwszStyleName;
    PTRDIFF dpwszFaceName;
    PTRDIFF dpwszUniqueName;
    PTRDIFF dpFontSim;
    LONG lEmbedId;
    LONG lItalicAngle;
    LONG lCharBias;
    PTRDIFF dpCharSets;
    BYTE jWinCharSet;
    BYTE jWinPitchAndFamily;
    USHORT usWinWeight;
    ULONG flInfo;
    USHORT fsSelection;
    USHORT fsType;
    // The divisor for the other notional measures: with 2048 units per em, an ascender of 1854 at
    // 100 pixels per em is about 90.5 pixels.
    FWORD fwdUnitsPerEm;
    FWORD fwdLowestPPEm;
    FWORD fwdWinAscender;
    FWORD fwdWinDescender;
    FWORD fwdMacAscender;
    FWORD fwdMacDescender;
    FWORD fwdMacLineGap;
    FWORD fwdTypoAscender;
    FWORD fwdTypoDescender;
    FWORD fwdTypoLineGap;
    FWORD fwdAveCharWidth;
    FWORD fwdMaxCharInc;
    FWORD fwdCapHeight;
    FWORD fwdXHeight;
    FWORD fwdSubscriptXSize;
    FWORD fwdSubscriptYSize;
    FWORD fwdSubscriptXOffset;
    FWORD fwdSubscriptYOffset;
    FWORD fwdSuperscriptXSize;
    FWORD fwdSuperscriptYSize;
    FWORD fwdSuperscriptXOffset;
    FWORD fwdSuperscriptYOffset;
    FWORD fwdUnderscoreSize;
    FWORD fwdUnderscorePosition;
    FWORD fwdStrikeoutSize;
    FWORD fwdStrikeoutPosition;
    BYTE chFirstChar;
    BYTE chLastChar;
    BYTE chDefaultChar;
    BYTE chBreakChar;
    WCHAR wcFirstChar;
    WCHAR wcLastChar;
    WCHAR wcDefaultChar;
    WCHAR wcBreakChar;
    POINTL ptlBaseline;
    POINTL ptlAspect;
    POINTL ptlCaret;
    RECTL rclFontBox;
    BYTE achVendId[4];
    ULONG cKerningPairs;
    ULONG ulPanoseCulture;
    PANOSE panose;
} IFIMETRICS, *PIFIMETRICS;

// IFIMETRICS flInfo.
#define FM_INFO_TECH_TRUETYPE 0x00000001
#define FM_INFO_TECH_BITMAP 0x00000002
#define FM_INFO_TECH_STROKE 0x00000004
#define FM_INFO_ARB_XFORMS 0x00000010
#define FM_INFO_1BPP 0x00000020
#define FM_INFO_RETURNS_OUTLINES 0x00008000
#define FM_INFO_RETURNS_STROKES 0x00010000
#define FM_INFO_RETURNS_BITMAPS 0x00020000
// IFIMETRICS fsSelection.
#define FM_SEL_ITALIC 0x0001
#define FM_SEL_BOLD 0x0020

// A point of 32.32 fixed-point coordinates.
typedef struct _POINTQF {
    // The high half is the signed whole part, the low half the unsigned fraction: 12.5 is 12 and
    // 0x80000000, while -0.5 is -1 and 0x80000000.
    LARGE_INTEGER x;
    LARGE_INTEGER y;
} POINTQF;

// A glyph of a font as FONTOBJ_cGetGlyphs hands it out: its bits or path, the advance along the
// baseline (fxD) and as a device vector (ptqD), bearings and ink extents in 28.4 fixed point.
typedef struct _GLYPHDATA {
    GLYPHDEF gdf;
    HGLYPH hg;
    FIX fxD;
    FIX fxA;
    // Measured from the glyph origin to the right edge of the ink, not a width. With fxD 160, fxA
    // 16 and fxAB 144, the ink is (144 - 16) / 16 = 8 pixels wide and leaves 1 pixel before the
    // next origin.
    FIX fxAB;
    FIX fxInkTop;
    FIX fxInkBottom;
    RECTL rclInk;
    POINTQF ptqD;
} GLYPHDATA;

typedef struct _LINEATTRS {
    FLONG fl;
    ULONG iJoin;
    ULONG iEndCap;
    FLOAT_LONG elWidth;
    FLOATL eMiterLimit;
    ULONG cstyle;
    PFLOAT_LONG pstyle;
    // Position within the dash pattern at which the stroke starts, so that dashes can run on from
    // an earlier line.
    FLOAT_LONG elStyleState;
} LINEATTRS, *PLINEATTRS;

#define DCR_SOLID 0
#define ED_ABORTDOC 0x00000001
#define HS_DDI_MAX 6
// Glyph forms, used as iMode of FONTOBJ_cGetGlyphs and as the answer of DrvGetGlyphMode. They are
// plain codes, unlike the FO_ bits for flFontType, which are combined.
#define FO_HGLYPHS 0L
#define FO_GLYPHBITS 1L
#define FO_PATHOBJ 2L
// FONTOBJ flFontType.
#define FO_TYPE_RASTER 0x00000001
#define FO_TYPE_DEVICE 0x00000002
#define FO_TYPE_TRUETYPE 0x00000004
#define FO_SIM_BOLD 0x00002000
#define FO_SIM_ITALIC 0x00004000
#define FO_EM_HEIGHT 0x00008000
#define FO_VERT_FACE 0x00800000
#define FO_DBCS_FONT 0x01000000
// Repeats the definition further up. The preprocessor accepts this only while both replacement
// texts are the same, so change them together.
#define DDI_ERROR 0xFFFFFFFF

extern "C" {

// Entry points a graphics driver implements.
BOOL APIENTRY DrvQueryDriverInfo(DWORD dwMode, PVOID pBuffer, DWORD cbBuf, PDWORD pcbNeeded);
BOOL APIENTRY DrvEnableDriver(ULONG iEngineVersion, ULONG cj, DRVENABLEDATA* pded);
VOID APIENTRY DrvDisableDriver(VOID);
// Returns the driver's own handle, which later calls hand back, or null on failure. The engine's
// hdev is completed only afterwards, and DrvCompletePDEV delivers it for later use.
DHPDEV APIENTRY DrvEnablePDEV(DEVMODEW* pdm, LPWSTR pwszLogAddress, ULONG cPat,
                              HSURF* phsurfPatterns, ULONG cjCaps, ULONG* pdevcaps, ULONG cjDevInfo,
                              DEVINFO* pdi, HDEV hdev, LPWSTR pwszDeviceName, HANDLE hDriver);
// Lets the new PDEV take over state from the old one when the settings change within a document,
// so that the job can go on.
BOOL APIENTRY DrvResetPDEV(DHPDEV dhpdevOld, DHPDEV dhpdevNew);
VOID APIENTRY DrvCompletePDEV(DHPDEV dhpdev, HDEV hdev);
VOID APIENTRY DrvDisablePDEV(DHPDEV dhpdev);
HSURF APIENTRY DrvEnableSurface(DHPDEV dhpdev);
VOID APIENTRY DrvDisableSurface(DHPDEV dhpdev);
BOOL APIENTRY DrvStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId);
BOOL APIENTRY DrvEndDoc(SURFOBJ* pso, FLONG fl);
BOOL APIENTRY DrvStartPage(SURFOBJ* pso);
BOOL APIENTRY DrvSendPage(SURFOBJ* pso);
// Sets pptl to the origin of the page's first band. DrvNextBand then outputs the finished band and
// sets the next origin, or (-1, -1) when the page is done; it takes the place of DrvSendPage on a
// banding surface.
BOOL APIENTRY DrvStartBanding(SURFOBJ* pso, POINTL* pptl);
BOOL APIENTRY DrvNextBand(SURFOBJ* pso, POINTL* pptl);
ULONG APIENTRY DrvEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut,
                         PVOID pvOut);
ULONG APIENTRY DrvDrawEscape(SURFOBJ* pso, ULONG iEsc, CLIPOBJ* pco, RECTL* prcl, ULONG cjIn,
                             PVOID pvIn);
ULONG APIENTRY DrvDitherColor(DHPDEV dhpdev, ULONG iMode, ULONG rgb, ULONG* pul);
ULONG APIENTRY DrvGetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo);
// Reached through BRUSHOBJ_pvGetRbrush when the brush has no realization yet. The driver gets
// memory from BRUSHOBJ_pvAllocRbrush and fills it in; the engine keeps it with the brush and frees
// it.
BOOL APIENTRY DrvRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern,
                              SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch);
BOOL APIENTRY DrvStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                            POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
BOOL APIENTRY DrvFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                          POINTL* pptlBrushOrg, MIX mix, FLONG flOptions);
BOOL APIENTRY DrvStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                   BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                   POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions);
BOOL APIENTRY DrvTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                         RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                         MIX mix);
// The target rectangle excludes its right and bottom edges. Which operands matter depends on rop4:
// 0xF0F0 uses the brush alone, so test for a source before reading psoSrc or pptlSrc.
BOOL APIENTRY DrvBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                        XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask,
                        BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4);
BOOL APIENTRY DrvStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                            XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg,
                            RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask, ULONG iMode);
BOOL APIENTRY DrvCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                          RECTL* prclDest, POINTL* pptlSrc);
BOOL APIENTRY DrvPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);

// Engine services.
HPALETTE APIENTRY EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed,
                                   FLONG flGreen, FLONG flBlue);
BOOL APIENTRY EngDeletePalette(HPALETTE hpal);
HSURF APIENTRY EngCreateDeviceSurface(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat);
BOOL APIENTRY EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks);
BOOL APIENTRY EngDeleteSurface(HSURF hsurf);
HBITMAP APIENTRY EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl, PVOID pvBits);
BOOL APIENTRY EngMarkBandingSurface(HSURF hsurf);
BOOL APIENTRY EngEraseSurface(SURFOBJ* pso, RECTL* prcl, ULONG iColor);
// Gives access to the surface behind a handle. Pair each successful lock with EngUnlockSurface and
// stop using the pointer after that.
SURFOBJ* APIENTRY EngLockSurface(HSURF hsurf);
VOID APIENTRY EngUnlockSurface(SURFOBJ* pso);
BOOL APIENTRY EngCheckAbort(SURFOBJ* pso);

// The engine's renderers for bitmaps it manages.
BOOL APIENTRY EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                        XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask,
                        BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4);
BOOL APIENTRY EngStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                            XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg,
                            RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask, ULONG iMode);
BOOL APIENTRY EngTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                         RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                         MIX mix);
BOOL APIENTRY EngStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                            POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
BOOL APIENTRY EngFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                          POINTL* pptlBrushOrg, MIX mix, FLONG flOptions);
BOOL APIENTRY EngStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                   BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                   POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions);
BOOL APIENTRY EngPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);

// Paths, clip regions and colour translation.
// Fonts and strings.
ULONG APIENTRY FONTOBJ_cGetGlyphs(FONTOBJ* pfo, ULONG iMode, ULONG cGlyph, HGLYPH* phg,
                                  PVOID* ppvGlyph);
// With a null phg it returns the number of handles, so call it once to size the array and again to
// fill it.
ULONG APIENTRY FONTOBJ_cGetAllGlyphHandles(FONTOBJ* pfo, HGLYPH* phg);
// The font's notional-to-device transform, and its face's metrics.
XFORMOBJ* APIENTRY FONTOBJ_pxoGetXform(FONTOBJ* pfo);
PIFIMETRICS APIENTRY FONTOBJ_pifi(FONTOBJ* pfo);
VOID APIENTRY STROBJ_vEnumStart(STROBJ* pstro);
// TRUE means more glyphs follow. The last batch arrives together with FALSE, so process the batch
// before testing the result.
BOOL APIENTRY STROBJ_bEnum(STROBJ* pstro, ULONG* pc, PGLYPHPOS* ppgpos);

PATHOBJ* APIENTRY EngCreatePath(VOID);
VOID APIENTRY EngDeletePath(PATHOBJ* ppo);
BOOL APIENTRY PATHOBJ_bMoveTo(PATHOBJ* ppo, POINTFIX ptfx);
BOOL APIENTRY PATHOBJ_bPolyLineTo(PATHOBJ* ppo, POINTFIX* pptfx, ULONG cptfx);
// cptfx must be a multiple of three, since each curve takes two control points and an end point
// from the current position.
BOOL APIENTRY PATHOBJ_bPolyBezierTo(PATHOBJ* ppo, POINTFIX* pptfx, ULONG cptfx);
BOOL APIENTRY PATHOBJ_bCloseFigure(PATHOBJ* ppo);
VOID APIENTRY PATHOBJ_vEnumStart(PATHOBJ* ppo);
// Like STROBJ_bEnum, it returns FALSE along with the last batch; a loop that tests first would
// lose the end of the path.
BOOL APIENTRY PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd);
VOID APIENTRY PATHOBJ_vGetBounds(PATHOBJ* ppo, PRECTFX prectfx);
CLIPOBJ* APIENTRY EngCreateClip(VOID);
VOID APIENTRY EngDeleteClip(CLIPOBJ* pco);
ULONG APIENTRY CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL bAll, ULONG iType, ULONG iDirection,
                                  ULONG cLimit);
// A batch may hold zero rectangles while more follow, so let the return value end the loop, not c.
BOOL APIENTRY CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul);
// The caller owns the returned path and releases it with EngDeletePath.
PATHOBJ* APIENTRY CLIPOBJ_ppoGetPath(CLIPOBJ* pco);
ULONG APIENTRY XLATEOBJ_iXlate(XLATEOBJ* pxlo, ULONG iColor);
ULONG APIENTRY XFORMOBJ_iGetXform(XFORMOBJ* pxo, XFORML* pxform);
// Transforms cPoints points (POINTL or POINTFIX by the mode, XF_*); FALSE when a result leaves
// the 32-bit range or the transform cannot be inverted.
BOOL APIENTRY XFORMOBJ_bApplyXform(XFORMOBJ* pxo, ULONG iMode, ULONG cPoints, PVOID pvIn,
                                   PVOID pvOut);
PVOID APIENTRY BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj);
PVOID APIENTRY BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo);

// Both lengths count bytes, not characters: three UTF-16 units are passed as 6.
INT APIENTRY EngWideCharToMultiByte(UINT CodePage, LPWSTR WideCharString, INT BytesInWideCharString,
                                    LPSTR MultiByteString, INT BytesInMultiByteString);
VOID APIENTRY EngGetCurrentCodePage(PUSHORT OemCodePage, PUSHORT AnsiCodePage);
}
