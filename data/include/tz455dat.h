// TZ455DAT, the data module: its records and its 22 table functions.
//
// Records are filled into caller-owned memory. Name fields are never written by the data
// module: each record carries the string id of its name, and the caller loads the text from
// the data module's string table. Every record is little-endian and packed.
#pragma once

#include <windows.h>

#include "tzexport.h"

#include <bit>
#include <cstddef>

static_assert(std::endian::native == std::endian::little, "records are little-endian");

// UTF-16 code units of a record's name field (128 bytes).
constexpr int kTzNameLength = 64;

// Capability flags of PrinterInfoRec.
constexpr DWORD kTzCapColour = 0x80000000u; // prints colour; a new DEVMODE defaults to colour
constexpr DWORD kTzCapUnit4 = 0x04000000u;  // 4 plotter units per 0.1 mm (wins over the others)
constexpr DWORD kTzCapUnit8 = 0x02000000u;  // 8 plotter units per 0.1 mm
constexpr DWORD kTzCapUnit10 = 0x01000000u; // 10 plotter units per 0.1 mm (wins over 8)

// Resource type of the colour table blocks that LutRef names.
constexpr WORD kTzColourBlockType = 258;

#pragma pack(push, 1)

struct PrinterInfoRec {
    DWORD version; // low 16 bits: major version in the high byte, bits 4-7 zero
    WCHAR modelName[kTzNameLength];
    DWORD capabilities; // kTzCap* bits
    SHORT maxCopies;
    WORD reserved0;
    LONG maxPaperWidth; // 0.1 mm
    LONG maxPaperLength;
    LONG minPaperWidth;
    LONG minPaperLength;
    DWORD aboutTextIds[3]; // string ids of the version dialog's three lines
};
static_assert(sizeof(PrinterInfoRec) == 168);
static_assert(offsetof(PrinterInfoRec, modelName) == 4);
static_assert(offsetof(PrinterInfoRec, capabilities) == 132);
static_assert(offsetof(PrinterInfoRec, maxCopies) == 136);
static_assert(offsetof(PrinterInfoRec, maxPaperWidth) == 140);
static_assert(offsetof(PrinterInfoRec, maxPaperLength) == 144);
static_assert(offsetof(PrinterInfoRec, minPaperWidth) == 148);
static_assert(offsetof(PrinterInfoRec, minPaperLength) == 152);
static_assert(offsetof(PrinterInfoRec, aboutTextIds) == 156);

struct QltModeRec {
    LONG resolutionIndex; // 0 to 12, the key
    DWORD nameId;
    WCHAR name[kTzNameLength];
    WORD dpi[4]; // 360 each
};
static_assert(sizeof(QltModeRec) == 144);
static_assert(offsetof(QltModeRec, nameId) == 4);
static_assert(offsetof(QltModeRec, name) == 8);
static_assert(offsetof(QltModeRec, dpi) == 136);

// Placement codes of an upright and of a turned page (MediaRec, PaperRec).
constexpr WORD kTzPlaceUpright = 0x5811;
constexpr WORD kTzPlaceTurned = 0xA812;

struct MediaRec {
    WORD code; // media code, the key (0x110 sheet, 0x120 roll)
    WORD reserved0;
    DWORD nameId;
    WCHAR name[kTzNameLength];
    LONG maxWidth; // 0.1 mm
    LONG maxLength;
    LONG minWidth;
    LONG minLength;
    WORD placementUpright; // placement code of an upright page
    WORD placementTurned;  // placement code of a turned page
    DWORD extra;
};
static_assert(sizeof(MediaRec) == 160);
static_assert(offsetof(MediaRec, nameId) == 4);
static_assert(offsetof(MediaRec, name) == 8);
static_assert(offsetof(MediaRec, maxWidth) == 136);
static_assert(offsetof(MediaRec, maxLength) == 140);
static_assert(offsetof(MediaRec, minWidth) == 144);
static_assert(offsetof(MediaRec, minLength) == 148);
static_assert(offsetof(MediaRec, placementUpright) == 152);
static_assert(offsetof(MediaRec, placementTurned) == 154);
static_assert(offsetof(MediaRec, extra) == 156);

struct PtypeRec {
    DWORD id; // paper-type id, the key and the name's string id
    WCHAR name[kTzNameLength];
    WORD word0; // 0
    BYTE reserved[6];
};
static_assert(sizeof(PtypeRec) == 140);
static_assert(offsetof(PtypeRec, name) == 4);
static_assert(offsetof(PtypeRec, word0) == 132);

// Margin types of MarginRec.
constexpr DWORD kTzMarginNormal = 1;
constexpr DWORD kTzMarginType1 = 2;
constexpr DWORD kTzMarginType2 = 3;
constexpr DWORD kTzMarginMinimised = 4;

struct MarginRec {
    WORD mediaMask; // allowed for a media code when mask AND code is nonzero
    WORD reserved0;
    DWORD id; // margin id, the key and the name's string id
    WCHAR name[kTzNameLength];
    SHORT bottom; // 0.1 mm
    SHORT top;
    SHORT left;
    SHORT right;
    DWORD type; // kTzMargin*
};
static_assert(sizeof(MarginRec) == 148);
static_assert(offsetof(MarginRec, id) == 4);
static_assert(offsetof(MarginRec, name) == 8);
static_assert(offsetof(MarginRec, bottom) == 136);
static_assert(offsetof(MarginRec, top) == 138);
static_assert(offsetof(MarginRec, left) == 140);
static_assert(offsetof(MarginRec, right) == 142);
static_assert(offsetof(MarginRec, type) == 144);

// Paper kinds of PaperRec.
constexpr DWORD kTzPaperIsoA = 2;
constexpr DWORD kTzPaperJisB = 4;
constexpr DWORD kTzPaperArch = 64;
constexpr DWORD kTzPaperUserSize = 0x80000000u;

// A standard paper. Not zero-filled by the data module: it writes the fields below only, and
// the placement code only for rows whose placement is known.
struct PaperRec {
    WORD placement; // kTzPlaceUpright or kTzPlaceTurned
    WORD reserved0;
    DWORD nameId;
    LONG width; // 0.1 mm
    LONG length;
    WORD margins[4]; // 0
    DWORD kind;      // kTzPaper*
    WORD paperCode;  // the driver's dmPaperSize value, 256 and above
};
static_assert(sizeof(PaperRec) == 30);
static_assert(offsetof(PaperRec, nameId) == 4);
static_assert(offsetof(PaperRec, width) == 8);
static_assert(offsetof(PaperRec, length) == 12);
static_assert(offsetof(PaperRec, margins) == 16);
static_assert(offsetof(PaperRec, kind) == 24);
static_assert(offsetof(PaperRec, paperCode) == 28);

struct CCRmRec {
    DWORD id; // recipe id, the key and the name's string id
    WCHAR name[kTzNameLength];
    DWORD correction; // 1
    DWORD isDefault;  // 1 for the default recipe
};
static_assert(sizeof(CCRmRec) == 140);
static_assert(offsetof(CCRmRec, name) == 4);
static_assert(offsetof(CCRmRec, correction) == 132);
static_assert(offsetof(CCRmRec, isDefault) == 136);

// The colour table block of a job (resource type kTzColourBlockType).
struct LutRef {
    DWORD resourceId;
    DWORD size;     // bytes: 2216 for host rasterising, 576 otherwise
    DWORD entries;  // 256
    DWORD reserved; // 0
};
static_assert(sizeof(LutRef) == 16);
static_assert(offsetof(LutRef, size) == 4);
static_assert(offsetof(LutRef, entries) == 8);
static_assert(offsetof(LutRef, reserved) == 12);

#pragma pack(pop)

// The table functions. Every one returns 0 for failure.
//
// Query: the row count. Enum: row 1 to count copied into the record; a negative row gives the
// table's default row; row 0, a row above the count or a null record fail. Search: the first
// row whose key equals the argument, as Enum gives it.
//
// `devmode` is the driver's built job DEVMODE: the public part followed by the 22964-byte
// private part.
#define TZ455DAT_FUNCTIONS(X)                                                                      \
    X(xRtlPrinterInfo, (PrinterInfoRec * info))                                                    \
    X(xRtlGdiDPIEnum, (WORD * entries, INT capacity))                                              \
    X(xRtlDevDPIEnum, (WORD * entries, INT capacity))                                              \
    X(xRtlQltModeQuery, (void))                                                                    \
    X(xRtlQltModeEnum, (LONG row, QltModeRec * record))                                            \
    X(xRtlQltModeSearch, (LONG resolutionIndex, QltModeRec * record))                              \
    X(xRtlMediaQuery, (void))                                                                      \
    X(xRtlMediaEnum, (LONG row, MediaRec * record))                                                \
    X(xRtlMediaSearch, (WORD mediaCode, MediaRec * record))                                        \
    X(xRtlPtypeQuery, (void))                                                                      \
    X(xRtlPtypeEnum, (LONG row, PtypeRec * record))                                                \
    X(xRtlPtypeSearch, (DWORD id, PtypeRec * record))                                              \
    X(xRtlMarginQuery, (void))                                                                     \
    X(xRtlMarginEnum, (LONG row, MarginRec * record))                                              \
    X(xRtlMarginSearch, (DWORD id, MarginRec * record))                                            \
    X(xRtlPaperQuery, (void))                                                                      \
    X(xRtlPaperEnum, (LONG row, PaperRec * record))                                                \
    X(xRtlCCRmQuery, (void))                                                                       \
    X(xRtlCCRmEnum, (LONG row, CCRmRec * record))                                                  \
    X(xRtlCCRmSearch, (DWORD id, CCRmRec * record))                                                \
    X(xRtlLookUpTblSearch, (const DEVMODEW* devmode, WORD deviceResolution, LutRef* ref))          \
    X(xRtlMPMsentence, (CHAR * buffer, INT capacity, const DEVMODEW* devmode))

// xRtlGdiDPIEnum, xRtlDevDPIEnum: with a null buffer or zero capacity the entry count; with a
// capacity below the count 0; otherwise the entries are copied and their count returned.
// xRtlLookUpTblSearch: the job's colour table block; deviceResolution must be 360, 720 or 1440.
// xRtlMPMsentence: the job's printer-management sentence into buffer (whole commands only,
// zero-terminated when that fits); returns its full length plus 1 whatever the capacity, or 0
// when devmode is not a driver DEVMODE.

#define TZ455DAT_DECLARE(name, params) TZ_EXPORT INT WINAPI name params;
#define TZ455DAT_POINTER(name, params) typedef INT(WINAPI* PFN_##name) params;

TZ455DAT_FUNCTIONS(TZ455DAT_DECLARE)
TZ455DAT_FUNCTIONS(TZ455DAT_POINTER)

#undef TZ455DAT_DECLARE
#undef TZ455DAT_POINTER
