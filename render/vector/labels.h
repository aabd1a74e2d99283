// Text as HP-GL/2 labels in the plotter's own fonts: one label per character, placed at its
// glyph's origin, sized from the glyph's advance and the font's height, single-byte characters
// in the standard font and Shift-JIS characters as JIS pairs in the two-byte alternate font.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/core/devdata.h"

namespace tzvector {

using tzrender::DevData;

// LabelState flags.
constexpr WORD kLabelVertical = 0x1000;
constexpr WORD kLabelSlantUp = 0x100;   // ";SL0.58" sent
constexpr WORD kLabelSlantDown = 0x200; // ";SL-0.58" sent
constexpr WORD kLabelSlanted = 0xF00;

// What a character of the call's font is drawn with.
struct LabelFont {
    LONG run, rise; // the baseline's direction on the plotter
    LONG height;    // 0.1 mm
    bool vertical;  // the face's vertical form ("@")
    bool italic;    // simulated italic
};

enum class CharKind : int { Double = 1, Single = 2, UpperHalf = 4 };

// The kind of a character by its first byte in the code page: Shift-JIS lead bytes start a
// two-byte character.
CharKind CharKindOf(BYTE first);

// A 28.4 device length in tenths of a millimetre.
LONG TenthsMmOfFixed(const DevData* dev, LONG fixed);

LabelFont FontSetUp(const DevData* dev, FONTOBJ* font, XFORMOBJ* transform);

// The direction, slant, fonts and size for the next character of `advance` tenths of a
// millimetre; false for a character too small to have a size, which is not drawn.
bool SetLabelFont(DevData* dev, CharKind kind, const LabelFont& font, LONG advance);

// The character as a label of its own at the pen (upper-half bytes by their low 7 bits).
void PutLabelSingle(DevData* dev, BYTE character);
// A Shift-JIS character as its JIS pair in a two-byte label.
void PutLabelDouble(DevData* dev, BYTE lead, BYTE trail);

// The JIS X 0208 pair of a Shift-JIS pair, high byte first in both.
WORD ShiftJisToJis(WORD pair);

// The whole call as labels: the opaque rectangle, the characters, the extra rectangles.
BOOL WriteLabels(DevData* dev, STROBJ* string, FONTOBJ* font, const RECTL* extra,
                 const RECTL* opaque, BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush,
                 const POINTL* brushOrigin, MIX mix);

} // namespace tzvector
