// The test plot's text: the title block filled in, dimension labels along, up and at 45 degrees,
// an italic note, a Japanese title written across and down, and a note on an opaque band with an
// underline.
#include "testplot_plot.h"

namespace tzhost {
namespace {

// An em of `units` drawing units in page pixels.
LONG Em(const Plot& p, double units) {
    return std::max<LONG>(p.Y(units) - p.Y(0), 1);
}

POINT At(const Plot& p, double x, double y) {
    return {p.X(x), p.Y(y)};
}

} // namespace

void Lettering(const Plot& p, Scene* scene) {
    scene->Text(At(p, 188, 177.5), "TZ-455Pro TEST PLOT", Em(p, 6), kBlack);
    TextStyle italic;
    italic.italic = true;
    scene->Text(At(p, 187, 190), "SCALE 1:1", Em(p, 4), kBlack, italic);
    scene->Text(At(p, 217, 190), "\xE8\xA9\xA6\xE9\xA8\x93\xE5\x9B\xB3", Em(p, 5), kBlack);
    TextStyle down;
    down.vertical = true;
    down.escapement = 2700;
    scene->Text(At(p, 258, 182), "\xE7\xB8\xA6\xE6\x9B\xB8", Em(p, 5), kBlue, down);
    scene->Text(At(p, 30, 69), "120", Em(p, 4), kRed);
    TextStyle up;
    up.escapement = 900;
    scene->Text(At(p, 9, 110), "85", Em(p, 4), kRed, up);
    TextStyle slope;
    slope.escapement = 450;
    scene->Text(At(p, 40, 118), "R12", Em(p, 4), kRed, slope);
    TextStyle note;
    note.opaque = true;
    note.underline = true;
    note.background = kYellow;
    scene->Text(At(p, 12, 192), "NOTE: TEXT ON OPAQUE", Em(p, 4), kBlack, note);
}

} // namespace tzhost
