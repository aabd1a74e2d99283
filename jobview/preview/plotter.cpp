/*
 * Follows a job command by command and keeps the state that drawing depends on: sentence settings,
 * raster state, the cursor and the number of the current plot. Execute sends HP-GL/2 instructions
 * to their handlers through a table, sentence commands to Sentence and escapes to Escape. Escape
 * feeds raster_ and opens a picture, StartImage fixes its geometry at the first complete row or at
 * the end, and EndImage finishes it and moves the cursor. Raster state is followed on other plots
 * too, but pictures are painted just on the requested one. Finish has to come after the last
 * command.
 */
#include "plotter.h"

#include <cmath>
#include <cstdio>

#include "decode_error.h"
#include "image_painter.h"

namespace tzjobview {
namespace {

// 40 units per millimetre; the finer unit below is 100 per millimetre.
constexpr int kUnitsPerInch = 1016;
constexpr int kFineUnitsPerInch = 2540;
constexpr int kDefaultResolution = 300;
constexpr double kDecipointsPerInch = 720;
constexpr double kHostRasterMode = 7; // *CM7: the host rasterised the page

// The quality modes' dots per inch along each axis, in multiples of the device resolution of
// the sentence: twice across the feed for resolution indices 1, 5 and 9, twice along it for
// 2, 3, 6, 7, 10 and 11.
struct QualityAxes {
    int across = 1, along = 1;
};
QualityAxes AxesOf(int resolutionIndex) {
    switch (resolutionIndex) {
    case 1:
    case 5:
    case 9:
        return {2, 1};
    case 2:
    case 3:
    case 6:
    case 7:
    case 10:
    case 11:
        return {1, 2};
    default:
        return {};
    }
}

// The instructions that may continue the line being gathered. Execute flushes it before any other
// command, so that the line is finished before the state changes.
bool Moves(const Command& command) {
    return command.kind == Kind::Hpgl &&
           (command.code == HpglCode("PE") || command.code == HpglCode("PA") ||
            command.code == HpglCode("PR") || command.code == HpglCode("PU") ||
            command.code == HpglCode("PD"));
}

} // namespace

struct Plotter::Image {
    Point origin;
    // Kept apart from `painter`, which stays null after layout when the picture is not to be
    // painted.
    bool laidOut = false;
    ImageGeometry geometry;
    std::unique_ptr<ImagePainter> painter;
};

Plotter::Plotter(Canvas& canvas, const PlotterSettings& settings)
    : canvas_(canvas), settings_(settings) {
    tzjobview::Initialise(state_, hardClip_);
}

// Defined here, where Image and ImagePainter are complete types; the header only declares them,
// and unique_ptr cannot destroy an incomplete type.
Plotter::~Plotter() = default;

int Plotter::unitsPerInch() const {
    return settings_.unitsPerInch != 0 ? settings_.unitsPerInch : sentenceUnits_;
}

double Plotter::PixelUnits() const {
    // At 1016 units per inch and 50 dpi a pixel spans 20.32 units; dpi is a double, so nothing is
    // truncated.
    return unitsPerInch() / settings_.dpi;
}

void Plotter::Fail(const Command& command, const std::string& problem) const {
    throw DecodeError(command.offset, CommandName(command) + ": " + problem);
}

void Plotter::Execute(const Command& command) {
    if (!Moves(command)) {
        FlushLine();
    }
    switch (command.kind) {
    case Kind::SentenceCommand:
        Sentence(command);
        break;
    case Kind::Escape:
        Escape(command);
        break;
    case Kind::Hpgl: {
        if (command.unknown) {
            // Skips are reported for the requested plot only. A new map entry has count 0, which
            // marks this offset as the first.
            if (Painting()) {
                Skipped& skipped = skipped_[CommandName(command)];
                skipped.firstOffset = skipped.count == 0 ? command.offset : skipped.firstOffset;
                ++skipped.count;
            }
            return;
        }
        static constexpr struct {
            uint32_t code;
            Handler handler;
        } kHandlers[] = {
            {HpglCode("AA"), &Plotter::Arc},
            {HpglCode("AR"), &Plotter::Arc},
            {HpglCode("AT"), &Plotter::ThreePointArc},
            {HpglCode("RT"), &Plotter::ThreePointArc},
            {HpglCode("BZ"), &Plotter::Bezier},
            {HpglCode("BR"), &Plotter::Bezier},
            {HpglCode("CI"), &Plotter::Circle},
            {HpglCode("RO"), &Plotter::Rotate},
            {HpglCode("EA"), &Plotter::Rectangle},
            {HpglCode("ER"), &Plotter::Rectangle},
            {HpglCode("RA"), &Plotter::Rectangle},
            {HpglCode("RR"), &Plotter::Rectangle},
            {HpglCode("WG"), &Plotter::Wedge},
            {HpglCode("EW"), &Plotter::Wedge},
            {HpglCode("DR"), &Plotter::RelativeDirection},
            {HpglCode("SR"), &Plotter::RelativeSize},
            {HpglCode("AC"), &Plotter::AnchorCorner},
            {HpglCode("AD"), &Plotter::Fonts},
            {HpglCode("BL"), &Plotter::Nothing},
            {HpglCode("BP"), &Plotter::Nothing},
            {HpglCode("CP"), &Plotter::CharacterPlot},
            {HpglCode("DF"), &Plotter::Defaults},
            {HpglCode("DI"), &Plotter::Direction},
            {HpglCode("DV"), &Plotter::Vertical},
            {HpglCode("EP"), &Plotter::EdgePolygon},
            {HpglCode("FP"), &Plotter::FillPolygon},
            {HpglCode("FT"), &Plotter::FillType},
            {HpglCode("IN"), &Plotter::Initialise},
            {HpglCode("IP"), &Plotter::ScalingPoints},
            {HpglCode("IW"), &Plotter::Window},
            {HpglCode("LA"), &Plotter::LineAttributes},
            {HpglCode("LB"), &Plotter::Label},
            {HpglCode("LM"), &Plotter::Nothing},
            {HpglCode("LO"), &Plotter::LabelOrigin},
            {HpglCode("LT"), &Plotter::LineType},
            {HpglCode("MC"), &Plotter::MergeControl},
            {HpglCode("NP"), &Plotter::NumberOfPens},
            {HpglCode("PA"), &Plotter::Movement},
            {HpglCode("PC"), &Plotter::PenColour},
            {HpglCode("PD"), &Plotter::Movement},
            {HpglCode("PE"), &Plotter::Polyline},
            {HpglCode("PG"), &Plotter::PageAdvance},
            {HpglCode("PM"), &Plotter::PolygonMode},
            {HpglCode("PP"), &Plotter::Nothing},
            {HpglCode("PR"), &Plotter::Movement},
            {HpglCode("PS"), &Plotter::PageSize},
            {HpglCode("PU"), &Plotter::Movement},
            {HpglCode("PW"), &Plotter::PenWidth},
            {HpglCode("RF"), &Plotter::RasterFill},
            {HpglCode("SA"), &Plotter::SelectFont},
            {HpglCode("SC"), &Plotter::Scale},
            {HpglCode("SD"), &Plotter::Fonts},
            {HpglCode("SI"), &Plotter::CharacterSize},
            {HpglCode("SL"), &Plotter::Slant},
            {HpglCode("SP"), &Plotter::SelectPen},
            {HpglCode("SS"), &Plotter::SelectFont},
            {HpglCode("TR"), &Plotter::Transparency},
            {HpglCode("UL"), &Plotter::UserLineType},
            {HpglCode("WU"), &Plotter::WidthUnit},
        };
        for (const auto& entry : kHandlers) {
            if (entry.code == command.code) {
                (this->*entry.handler)(command);
                return;
            }
        }
        break;
    }
    case Kind::Qrt:
    case Kind::Sentence:
    case Kind::Title:
    case Kind::Text:
        break;
    }
}

std::vector<std::string> Plotter::Warnings() const {
    std::vector<std::string> lines;
    for (const auto& [name, skipped] : skipped_) {
        char offset[24];
        std::snprintf(offset, sizeof offset, "0x%08zx", skipped.firstOffset);
        lines.push_back("unknown HP-GL/2 instruction " + name + " skipped (" +
                        std::to_string(skipped.count) +
                        (skipped.count == 1 ? " time, at " : " times, first at ") + offset + ")");
    }
    return lines;
}

void Plotter::Finish() {
    FlushLine();
    EndImage();
}

void Plotter::Sentence(const Command& command) {
    if (command.code == SentenceCode("SC")) {
        sentenceUnits_ = command.Param(1) == 1 ? kFineUnitsPerInch : kUnitsPerInch;
        // A value of zero or less leaves the earlier resolution standing.
        if (command.Param(4) > 0) {
            deviceResolution_ = static_cast<int>(command.Param(4));
        }
    } else if (command.code == SentenceCode("IP")) {
        variableDot_ = command.Param(1) == 2;
    } else if (command.code == SentenceCode("PR")) {
        resolutionIndex_ = static_cast<int>(command.Param(0));
    } else if (command.code == SentenceCode("CM")) {
        hostRaster_ = command.Param(0) == kHostRasterMode;
    } else if (command.code == SentenceCode("MR")) {
        const double axis = command.Param(0);
        const bool on = command.Param(1) != 0;
        // Axis 2 sets both mirrors; a value other than 0, 1 and 2 changes neither.
        if (axis == 0 || axis == 2) {
            mirrorX_ = on;
        }
        if (axis == 1 || axis == 2) {
            mirrorY_ = on;
        }
    }
}

void Plotter::Escape(const Command& command) {
    switch (command.code) {
    case kResetCode:
        // The picture is closed first, while raster_ still holds its size and the cursor its
        // place; the reset then goes on to raster_.Apply below.
        EndImage();
        tzjobview::Initialise(state_, hardClip_);
        Rescale();
        cursor_ = {};
        break;
    case EscCode('%', 0, 'A'):
        // With 1 the raster cursor takes over the pen position, otherwise it stays as it was.
        if (command.Param(0) == 1) {
            cursor_ = state_.pen;
        }
        return;
    case EscCode('*', 'r', 'A'):
    case EscCode('*', 'r', 'C'):
        // EndImage reads the width, height and row count of raster_, so it must run before Apply
        // lets the command change them.
        EndImage();
        break;
    default:
        break;
    }
    const PlaneRow* row = raster_.Apply(command);
    if (image_ != nullptr && !raster_.active()) {
        EndImage();
    }
    if (command.code == EscCode('*', 'r', 'A')) {
        image_ = std::make_unique<Image>();
        // 1 and 3 start at the cursor; other values start at Y 0, keeping the cursor's X.
        image_->origin =
            command.Param(0) == 1 || command.Param(0) == 3 ? cursor_ : Point{cursor_.x, 0};
    } else if (command.code == EscCode('*', 'b', 'Y') && image_ == nullptr) {
        image_ = std::make_unique<Image>();
        image_->origin = cursor_;
    }
    if (row == nullptr) {
        return;
    }
    if (image_ == nullptr) {
        image_ = std::make_unique<Image>();
        image_->origin = cursor_;
    }
    // The planes of a row arrive one by one; the last one hands the row to the painter, when
    // raster_ holds them all. Planes count from 0, so plane 2 means three were sent.
    if (row->endsRow) {
        StartImage();
        if (image_->painter != nullptr) {
            image_->painter->AddRow(raster_, row->row, row->plane + 1);
        }
    }
}

// Lays the picture out once the raster's width is known: unscaled raster at its resolution,
// scaled pictures at their destination size.
void Plotter::StartImage() {
    // The first call fixes the geometry and later ones change nothing, since rows already summed
    // rely on it.
    if (image_->laidOut) {
        return;
    }
    image_->laidOut = true;
    const double units = unitsPerInch();
    const int resolution = raster_.resolution() > 0 ? raster_.resolution()
                           : deviceResolution_ > 0  ? deviceResolution_
                                                    : kDefaultResolution;
    const bool inkPlanes = raster_.description().encoding == Encoding::Kcmy ||
                           raster_.description().encoding == Encoding::IndexedByPlane;
    const bool twoBitDots = variableDot_ && !raster_.scaled() && inkPlanes;
    ImageGeometry& geometry = image_->geometry;
    geometry.origin = image_->origin;
    // Two bits make one dot, so a width of 2000 bits gives 1000 source pixels.
    geometry.pixels = raster_.width() / (twoBitDots ? 2 : 1);
    // The host's raster has the quality mode's dots; a picture inside a vector page has
    // square ones.
    const QualityAxes axes = hostRaster_ ? AxesOf(resolutionIndex_) : QualityAxes{};
    // At 1016 units per inch, 300 dots per inch and axes {1, 2}, a source pixel is 3.39 units wide
    // and a row 1.69 units high.
    geometry.columnStep = units / (resolution * axes.across);
    geometry.rowStep = units / (resolution * axes.along);
    if (raster_.scaled()) {
        // A width of 1440 decipoints at 1016 units per inch is 2032 units; over 1000 pixels the
        // step is 2.032 units.
        const double width = raster_.destinationWidth() * units / kDecipointsPerInch;
        const double height = raster_.destinationHeight() * units / kDecipointsPerInch;
        if (width > 0 && geometry.pixels > 0) {
            // With a width alone the rows take the same step, keeping pixels square. A height
            // below overrides the row step, and sets the column step as well if no width was
            // given.
            geometry.columnStep = geometry.rowStep = width / static_cast<double>(geometry.pixels);
        }
        if (height > 0 && raster_.height() > 0) {
            geometry.rowStep = height / static_cast<double>(raster_.height());
            if (width <= 0) {
                geometry.columnStep = geometry.rowStep;
            }
        }
    }
    // Without a painter the picture is still laid out, so that EndImage can work out its area and
    // move the cursor.
    if (Painting() && !canvas_.measuring() && geometry.pixels > 0) {
        image_->painter = std::make_unique<ImagePainter>(canvas_, geometry, state_.rop, twoBitDots);
    }
}

void Plotter::EndImage() {
    if (image_ == nullptr) {
        return;
    }
    // A picture without a complete row has not been laid out yet, and the area below needs its
    // geometry.
    StartImage();
    if (image_->painter != nullptr) {
        image_->painter->Finish();
    }
    const ImageGeometry& geometry = image_->geometry;
    const double rows = static_cast<double>(raster_.rowsStarted());
    const Area area = {
        geometry.origin.x, geometry.origin.y, geometry.origin.x + rows * geometry.rowStep,
        geometry.origin.y + static_cast<double>(geometry.pixels) * geometry.columnStep};
    if (Painting()) {
        canvas_.Include(area);
    }
    // The cursor moves past the picture on plots that are not painted too, since later pictures
    // start from it.
    cursor_.x += rows * geometry.rowStep;
    image_.reset();
}

void Plotter::PageAdvance(const Command&) {
    // Before the count goes up: Painting() compares plot_ with the requested plot, so the other
    // order would leave the picture's area out of the canvas extent.
    EndImage();
    ++plot_;
}

// Target for instructions that are recognised but draw nothing; Execute has still flushed the line
// before them.
void Plotter::Nothing(const Command&) {}

} // namespace tzjobview
