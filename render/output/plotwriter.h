// The writer's record: what the command writer, the spool buffer, the attribute cache and the
// mapping to plotter units read and change. The device instance holds one; everything that
// writes plotter commands (the page frame, vector translation, pictures, the engine's output
// hook) writes through it, so none of them needs the whole device instance.
#pragma once

#include <windows.h>

namespace tzrender {

// Job state flags.
constexpr DWORD kJobOpen = 0x2;
constexpr DWORD kDocumentEnded = 0x4;
constexpr DWORD kWriteFailed = 0x8;
constexpr DWORD kBandingStarted = 0x20;
constexpr DWORD kVectorPagePrimary = 0x40; // output method bit 8
constexpr DWORD kVectorPageOther = 0x80;
constexpr DWORD kPageEndWritten = 0x100;
constexpr DWORD kPageHeaderWritten = 0x1000;

// Actions of the pen movement.
constexpr WORD kPenDraw = 1;
constexpr WORD kPenMove = 2;
constexpr WORD kPenMoveNow = 0x1002;

constexpr size_t kScratchSize = 256;

struct SpoolState {
    BYTE* buffer;
    DWORD capacity;
    DWORD fill;
};

struct PenState {
    WORD peClosed;      // bit 0: the next coordinate reopens the polyline-encoded instruction
    POINTL position;    // last pen position sent, plotter units
    WORD lastAction;    // kPen*
    DWORD vectorOutput; // nonzero once the page's HP-GL/2 context is set up
    CHAR scratch[kScratchSize];
};

// A cached pen colour that never equals a real colour.
constexpr DWORD kNoPenColour = 0xF0000000;

// HP-GL/2 attribute values last sent; a command goes out only when its value changes.
struct PenAttributes {
    LONG merge;
    DWORD penColours[3];
    LONG selectedPen;
    LONG width;
    LONG dashCount;
    LONG dashes[20];
    // The line and clip caches that every page start resets.
    LONG lineEnd;
    LONG lineJoin;
    LONG miterLimit;
    LONG clipWindow[4];
};

// The labels' state on the page; all zero at the page header.
struct LabelState {
    WORD flags;        // kLabel* of render/vector/labels.h
    WORD fonts;        // low byte the standard font's symbol set, high byte 1 when it is selected;
                       // 0 before the page's fonts are defined
    LONG size[2];      // last ";SI" width and height, 0.1 mm
    LONG direction[2]; // last ";DI" run and rise
};

// What device pixels become in plotter units.
struct PlotTransform {
    DWORD orientation;
    LONG printableWidth; // GDI pixels
    LONG printableHeight;
    DWORD gdiResolution;
    DWORD unitsPerInch; // plotter units
};

struct PlotWriter {
    HANDLE printer; // where the spool buffer's bytes go
    DWORD jobFlags; // kJob*, kPage*, ...: the spool takes bytes only while the job is open
    SpoolState spool;
    PenState pen;
    PenAttributes attributes;
    LabelState labels;
    PlotTransform transform;
};

} // namespace tzrender
