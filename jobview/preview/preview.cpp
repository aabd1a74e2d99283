#include "preview.h"

#include <stdexcept>
#include <string>

#include "decoder.h"
#include "plotter.h"

namespace tzjobview {
namespace {

// Follows the job up to the end of the page; returns the number of pages begun.
int Follow(std::span<const uint8_t> job, Plotter& plotter) {
    Decoder decoder(job);
    Command command;
    bool openPage = false;
    while (!plotter.pageDone() && decoder.Next(command)) {
        plotter.Execute(command);
        openPage = !(command.kind == Kind::Hpgl && command.code == HpglCode("PG"));
    }
    plotter.Finish();
    return plotter.plotsBegun() - (openPage ? 0 : 1);
}

} // namespace

std::unique_ptr<Canvas> RenderPage(std::span<const uint8_t> job, const PreviewOptions& options) {
    const PlotterSettings settings = {options.page, options.dpi, options.unitsPerInch};
    // Units are not known before the job's sentence; the finest of them measures.
    constexpr double kFinestUnitsPerInch = 2540;
    Canvas measure(options.dpi / kFinestUnitsPerInch);
    Plotter survey(measure, settings);
    const int pages = Follow(job, survey);
    if (!survey.pageDone() && pages < options.page) {
        throw std::runtime_error("the job has " + std::to_string(pages) +
                                 (pages == 1 ? " page" : " pages") + ", not " +
                                 std::to_string(options.page));
    }
    const Area area = survey.pageArea().empty() ? measure.extent() : survey.pageArea();
    if (area.empty()) {
        throw std::runtime_error("page " + std::to_string(options.page) +
                                 " has no page size and draws nothing");
    }
    auto canvas =
        std::make_unique<Canvas>(area, options.dpi / survey.unitsPerInch(), options.maxPixels);
    Plotter plotter(*canvas, settings);
    Follow(job, plotter);
    if (options.warnings != nullptr) {
        *options.warnings = plotter.Warnings();
    }
    // A sheet shows upright when turned by 180 degrees, that is mirrored along both axes.
    canvas->Mirror(plotter.mirrorX() != options.sheet, plotter.mirrorY() != options.sheet);
    return canvas;
}

} // namespace tzjobview
