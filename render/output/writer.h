// The command writer: HP-GL/2 instructions (each with a leading ";"), the polyline-encoded
// pen movements and PCL/RTL escapes, all appended through the spool buffer.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/output/plotwriter.h"

namespace tzrender {

// HP-GL/2 text as given.
void PutCmd(PlotWriter* writer, const CHAR* text);
// HP-GL/2 text of `length` bytes, which may hold zero bytes (a two-byte label's terminator).
void PutCmdBytes(PlotWriter* writer, const CHAR* bytes, size_t length);
// prefix, then a and b in decimal: ";PS2040,2910".
void PutCmdPair(PlotWriter* writer, const CHAR* prefix, LONG a, LONG b);
// prefix, then four numbers separated by commas.
void PutCmdQuad(PlotWriter* writer, const CHAR* prefix, LONG a, LONG b, LONG c, LONG d);
// ESC, then the text.
void PutEsc(PlotWriter* writer, const CHAR* text);
// ESC, prefix, the number, the letter: "\e*t720R".
void PutEscNum(PlotWriter* writer, const CHAR* prefix, CHAR letter, LONG number);
// ";" and "\e%<mode>A": mode 1 puts the RTL cursor at the pen, 0 where RTL left it.
void EnterRtl(PlotWriter* writer, LONG mode);
// "\e*rC", "\e*p1P", "\e%0B": back from a picture to HP-GL/2.
void LeaveRtl(PlotWriter* writer);

// Polyline-encoded pairs in plotter units: absolute pen-up, relative pen-down. Both reopen
// ";PE7" when another instruction came in between.
void PutPEAbsolute(PlotWriter* writer, LONG x, LONG y);
void PutPERelative(PlotWriter* writer, LONG x, LONG y);

// One step of the pen: action kPenDraw, kPenMove or kPenMoveNow to a 28.4 fixed-point device
// point. Moves are held back until a draw needs them; nothing happens before the page's
// HP-GL/2 context is set up.
void PenMove(PlotWriter* writer, WORD action, POINTFIX point);

// The writer's state at a page's HP-GL/2 set-up, ending with the pen up at device (0, 0).
void ResetWriter(PlotWriter* writer);

} // namespace tzrender
