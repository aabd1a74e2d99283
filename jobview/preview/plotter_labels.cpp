// Labels: one fixed-pitch character cell per character, drawn at the character size, direction
// and slant of the job with a plain sans-serif face; two-byte labels with a Japanese one, whose
// full-width em fills the character's width and height.
#include <cmath>
#include <string>

#include "format.h"
#include "jis_text.h"
#include "plotter.h"

namespace tzjobview {
namespace {

// Stores label attributes and draws label text with them. The attribute commands check their
// parameters and keep them in state_, where Label and CharacterPlot read them. Character sizes are
// held in centimetres and become plotter units at drawing time, while run and rise are a bare
// ratio, normalised at each use. Label turns the command's bytes into UTF-8 characters, gathers
// their outlines in one path, fills it with the selected pen's ink and moves the pen past the
// text. CharacterPlot moves the pen over the same grid of cells without drawing.
constexpr double kCentimetresPerInch = 2.54;
constexpr double kMaxCharacterSize = 1000; // centimetres
constexpr double kRelativeWidth = 0.75;    // SR's defaults, per cent of P1 to P2
constexpr double kRelativeHeight = 1.5;
constexpr double kCellWidth = 1.5;      // character cells are 1.5 character widths apart
constexpr double kLineHeight = 2;       // and lines two character heights
constexpr double kFaceAdvance = 0.6;    // advance of the face's characters per em
constexpr double kFaceCapHeight = 0.73; // height of its capitals per em
constexpr int kKatakanaSet = 43;        // "1K": half-width katakana in the upper half
constexpr char32_t kFirstKatakana = 0xFF61;
constexpr const char* kFace = "DejaVu Sans";
constexpr const char* kJapaneseFace = "IPAGothic";

} // namespace

// The label's characters, each as UTF-8.
std::vector<std::string> Plotter::Characters(const Command& command) {
    std::vector<std::string> characters;
    if (command.twoByteLabel) {
        return jis_.Characters(command.data);
    }
    const int symbolSet = state_.alternate ? state_.alternateSet : state_.standardSet;
    for (uint8_t byte : command.data) {
        // Control codes get no cell, so they neither draw nor lengthen the label.
        if (byte < 0x20) {
            continue;
        }
        std::string text;
        // These bytes map in order onto U+FF61 to U+FF9F: 0x31 lies 0x10 past the first and gives
        // U+FF71. Other bytes are used as code points directly.
        if (symbolSet == kKatakanaSet && byte >= 0x21 && byte <= 0x5F) {
            AppendUtf8(text, kFirstKatakana + (byte - 0x21));
        } else {
            AppendUtf8(text, byte);
        }
        characters.push_back(text);
    }
    return characters;
}

// With no parameters, either set goes back to the default standard set. Otherwise parameters are
// kind and value pairs; only kind 1 has an effect here, and a last kind without a value is
// skipped.
void Plotter::Fonts(const Command& command) {
    int& set = command.code == HpglCode("SD") ? state_.standardSet : state_.alternateSet;
    if (command.params.empty()) {
        set = HpglState().standardSet;
    }
    for (std::size_t i = 0; i + 1 < command.params.size(); i += 2) {
        if (command.params[i].value == 1) {
            set = static_cast<int>(command.params[i + 1].value);
        }
    }
}

void Plotter::SelectFont(const Command& command) {
    state_.alternate = command.code == HpglCode("SA");
}

void Plotter::CharacterSize(const Command& command) {
    const HpglState defaults;
    const double width = std::fabs(command.Param(0, defaults.charWidth));
    const double height = std::fabs(command.Param(1, defaults.charHeight));
    if (width > kMaxCharacterSize || height > kMaxCharacterSize) {
        Fail(command, "characters larger than 1000 cm");
    }
    state_.charWidth = width;
    state_.charHeight = height;
}

void Plotter::Slant(const Command& command) {
    // A ratio, not an angle: 0.5 shifts the top of a character along the baseline by half its
    // height.
    state_.slant = command.Param(0);
}

void Plotter::Direction(const Command& command) {
    const double run = command.Param(0, 1), rise = command.Param(1, 0);
    // Label and CharacterPlot divide by the length of this vector, so it must not be 0.
    if (run == 0 && rise == 0) {
        Fail(command, "run and rise both 0");
    }
    state_.run = run;
    state_.rise = rise;
}

void Plotter::RelativeDirection(const Command& command) {
    if (command.params.empty()) {
        state_.run = 1;
        state_.rise = 0;
        return;
    }
    // Percentages of the signed distances from P1 to P2: with P2 1000 right and 2000 up, 10 and 10
    // give run 100 and rise 200. The result is fixed now; moving P1 or P2 later does not turn the
    // text.
    const double run = command.Param(0) / 100 * (state_.p2.x - state_.p1.x);
    const double rise = command.Param(1) / 100 * (state_.p2.y - state_.p1.y);
    if (run == 0 && rise == 0) {
        Fail(command, "run and rise both 0");
    }
    state_.run = run;
    state_.rise = rise;
}

// Characters sized in per cent of the distance from P1 to P2 along each axis.
void Plotter::RelativeSize(const Command& command) {
    const double width =
        std::fabs(command.Param(0, kRelativeWidth) / 100 * (state_.p2.x - state_.p1.x));
    const double height =
        std::fabs(command.Param(1, kRelativeHeight) / 100 * (state_.p2.y - state_.p1.y));
    // The percentages give plotter units, but the limit and the state are in centimetres. With P1
    // and P2 ten inches apart along X, 0.75 per cent is 0.075 inch, or 0.1905 cm.
    const double centimetres = kCentimetresPerInch / unitsPerInch();
    if (width * centimetres > kMaxCharacterSize || height * centimetres > kMaxCharacterSize) {
        Fail(command, "characters larger than 1000 cm");
    }
    state_.charWidth = width * centimetres;
    state_.charHeight = height * centimetres;
}

void Plotter::Vertical(const Command& command) {
    const double path = command.Param(0);
    if (path != 0 && path != 1 && path != 2 && path != 3) {
        Fail(command, "text path " + FormatNumber(path) + " is not 0 to 3");
    }
    state_.vertical = path == 1;
}

void Plotter::LabelOrigin(const Command& command) {
    const double origin = command.Param(0, 1);
    // Reduces the origin to 1 to 9: 14 becomes 4 and 21 becomes 1. 10 and 20 stay at or become 10
    // and are refused below, as is 22 and above.
    const double position = origin > 20 ? origin - 20 : origin > 10 ? origin - 10 : origin;
    if (origin != std::floor(origin) || position < 1 || position > 9 || origin > 21) {
        Fail(command, "label origin " + FormatNumber(origin) + " is not 1-9, 11-19 or 21");
    }
    state_.labelOrigin = static_cast<int>(position);
}

void Plotter::CharacterPlot(const Command& command) {
    const double scale = unitsPerInch() / kCentimetresPerInch;
    const double length = std::hypot(state_.run, state_.rise);
    const Point along = Turn({state_.run / length, state_.rise / length});
    // A quarter turn anticlockwise from the baseline, so positive lines move the pen up.
    const Point up = {-along.y, along.x};
    const double cell = state_.charWidth * scale * kCellWidth;
    const double line = state_.charHeight * scale * kLineHeight;
    if (command.params.empty()) {
        state_.pen = {state_.pen.x - line * up.x, state_.pen.y - line * up.y};
        return;
    }
    const double spaces = command.Param(0), lines = command.Param(1);
    state_.pen.x += spaces * cell * along.x + lines * line * up.x;
    state_.pen.y += spaces * cell * along.y + lines * line * up.y;
}

void Plotter::Label(const Command& command) {
    const std::vector<std::string> characters = Characters(command);
    const double scale = unitsPerInch() / kCentimetresPerInch;
    const double width = state_.charWidth * scale, height = state_.charHeight * scale;
    const double length = std::hypot(state_.run, state_.rise);
    const Point along = Turn({state_.run / length, state_.rise / length});
    const Point up = {-along.y, along.x};
    // Step from one character to the next: two heights down for vertical text, else 1.5 widths
    // along the baseline.
    const Point advance = state_.vertical
                              ? Point{-up.x * height * kLineHeight, -up.y * height * kLineHeight}
                              : Point{along.x * width * kCellWidth, along.y * width * kCellWidth};
    const double count = static_cast<double>(characters.size());
    if (Painting() && width > 0 && height > 0 && !characters.empty()) {
        // The label origin places the box of the label's characters around the pen.
        const double boxWidth = state_.vertical ? width : count * width * kCellWidth - width / 2;
        // The integer division is intended. Origins run in columns of three, so 8 gives 7 / 3 = 2,
        // across 1, and 7 % 3 = 1, rising 0.5: the text ends at the pen and is centred on its
        // height.
        const double across = (state_.labelOrigin - 1) / 3 / 2.0;
        const double rising = (state_.labelOrigin - 1) % 3 / 2.0;
        Point at = {state_.pen.x - across * boxWidth * along.x - rising * height * up.x,
                    state_.pen.y - across * boxWidth * along.y - rising * height * up.y};
        cairo_t* path = canvas_.path();
        const bool twoByte = command.twoByteLabel;
        cairo_select_font_face(path, twoByte ? kJapaneseFace : kFace, CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        // Em sizes at which the face's advance equals the character width and its capitals equal
        // the character height.
        const double sw = twoByte ? width : width / kFaceAdvance;
        const double sh = twoByte ? height : height / kFaceCapHeight;
        cairo_matrix_t font;
        // Font space has Y pointing down and the plotter has it up, hence the negative second
        // column. Adding part of the baseline to it slants the glyphs.
        cairo_matrix_init(&font, sw * along.x, sw * along.y, -sh * (up.x + state_.slant * along.x),
                          -sh * (up.y + state_.slant * along.y), 0, 0);
        cairo_set_font_matrix(path, &font);
        for (const std::string& character : characters) {
            // Placing each character afresh makes the cell set the pitch, not the face's own
            // advance.
            cairo_move_to(path, at.x, at.y);
            cairo_text_path(path, character.c_str());
            at = {at.x + advance.x, at.y + advance.y};
        }
        canvas_.SetWindow(state_.window);
        canvas_.Fill(CAIRO_FILL_RULE_WINDING, PenInk());
    }
    // Done whether or not anything was painted, so that what follows lands in the same place. It
    // covers whole cells, including the last gap, and ignores the label origin.
    state_.pen = {state_.pen.x + count * advance.x, state_.pen.y + count * advance.y};
}

} // namespace tzjobview
