// The plotter as the preview models it: follows the decoded commands of a job and draws the
// requested plot (a run of pages up to a page advance, so that auto-connected pages make one)
// on a canvas.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "command.h"
#include "hpgl_state.h"
#include "jis_text.h"
#include "page_extent.h"
#include "raster.h"

namespace tzjobview {

class ImagePainter;

struct PlotterSettings {
    int page = 1; // the plot to draw, counting from 1
    double dpi = 50;
    int unitsPerInch = 0; // 0: as the job's sentence says (1016 unless it says 2540)
};

class Plotter {
public:
    Plotter(Canvas& canvas, const PlotterSettings& settings);
    ~Plotter();

    // Throws DecodeError for what the plotter cannot follow, naming the command's offset.
    void Execute(const Command& command);
    // Ends what is open at the end of the job.
    void Finish();

    bool pageDone() const { return plot_ > settings_.page; }
    int plotsBegun() const { return plot_; }
    const Area& pageArea() const { return page_.area(); }
    int unitsPerInch() const;
    bool mirrorX() const { return mirrorX_; }
    bool mirrorY() const { return mirrorY_; }
    // What the plotter skipped: one line per unknown instruction, with its first offset.
    std::vector<std::string> Warnings() const;

    using Handler = void (Plotter::*)(const Command&);

private:
    struct Image;

    bool Painting() const { return plot_ == settings_.page; }
    double PixelUnits() const; // plotter units per pixel of the picture
    Point ToPlotter(double x, double y) const;
    Point ToPlotterDelta(double x, double y) const;
    Point Turn(const Point& v) const;
    Point FrameCorner() const;
    double Handedness() const;
    Point AtAngle(const Point& centre, double radius, double degrees) const;
    std::vector<Subpath> RectangleTo(const Point& delta) const;
    void EdgeArea(const std::vector<Subpath>& area);
    double Diagonal() const;
    void Rescale();
    Ink PenInk() const;
    // The selected pen's width in plotter units, however thin.
    double PenUnits() const;
    StrokeStyle PenStroke() const;
    std::vector<double> Dashes(int lineType, double penWidth) const;
    [[noreturn]] void Fail(const Command& command, const std::string& problem) const;
    int PenNumber(const Command& command, double value) const;

    void Sentence(const Command& command);
    void Escape(const Command& command);
    void StartImage();
    void EndImage();

    // Vectors.
    void MoveTo(const Command& command, const Point& to, bool down);
    void FlushLine();
    void CountPolygonPoints(const Command& command, std::size_t points);
    void StrokeAdaptive(const StrokeStyle& style);
    void AppendPath(const std::vector<Subpath>& subpaths, bool close);
    void FillArea(const Command& command, const std::vector<Subpath>& area, cairo_fill_rule_t rule);
    void Movement(const Command& command);
    void Polyline(const Command& command);

    // One handler per HP-GL/2 instruction family.
    void AnchorCorner(const Command& command);
    void Fonts(const Command& command);
    void CharacterPlot(const Command& command);
    void Defaults(const Command& command);
    void Direction(const Command& command);
    void Vertical(const Command& command);
    void EdgePolygon(const Command& command);
    void FillPolygon(const Command& command);
    void FillType(const Command& command);
    void Initialise(const Command& command);
    void ScalingPoints(const Command& command);
    void Window(const Command& command);
    void LineAttributes(const Command& command);
    void Label(const Command& command);
    void LabelOrigin(const Command& command);
    void LineType(const Command& command);
    void MergeControl(const Command& command);
    void NumberOfPens(const Command& command);
    void PenColour(const Command& command);
    void PageAdvance(const Command& command);
    void PolygonMode(const Command& command);
    void PageSize(const Command& command);
    void PenWidth(const Command& command);
    void RasterFill(const Command& command);
    void Rectangle(const Command& command);
    void Circle(const Command& command);
    void Wedge(const Command& command);
    void Arc(const Command& command);
    void ThreePointArc(const Command& command);
    void Bezier(const Command& command);
    void Rotate(const Command& command);
    void RelativeDirection(const Command& command);
    void RelativeSize(const Command& command);
    void SelectFont(const Command& command);
    void Scale(const Command& command);
    void CharacterSize(const Command& command);
    void Slant(const Command& command);
    void SelectPen(const Command& command);
    void Transparency(const Command& command);
    void UserLineType(const Command& command);
    void WidthUnit(const Command& command);
    void Nothing(const Command& command);
    std::vector<std::string> Characters(const Command& label);

    Canvas& canvas_;
    PlotterSettings settings_;
    int plot_ = 1;
    PageExtent page_;
    int sentenceUnits_ = 1016;
    int deviceResolution_ = 0;
    bool variableDot_ = false;
    int resolutionIndex_ = 0;
    bool hostRaster_ = false;
    bool mirrorX_ = false, mirrorY_ = false;

    HpglState state_;
    Point hardClip_; // far corner of the page size
    int scaleType_ = -1;
    double scaleParams_[4] = {};
    double scaleLeft_ = 50, scaleBottom_ = 50;
    std::vector<Point> line_;

    RasterState raster_;
    Point cursor_;
    std::unique_ptr<Image> image_;
    JisText jis_;

    struct Skipped {
        std::size_t firstOffset = 0;
        std::size_t count = 0;
    };
    std::map<std::string, Skipped> skipped_;
};

} // namespace tzjobview
