// The output-setting summary and the preview key that the Basic and Option pages show: texts
// for the media, colour, output mode, data resolution, jet direction, passes, colour
// management, process, dither, variable dot and effect; the scale; the plottable area and
// output size of the chosen form on the chosen source.
#pragma once

#include <windows.h>

#include "core/contexts.h"

namespace tzui {

// Preview key bits beside the bitmap number in the low word.
constexpr DWORD kPreviewColour = 0x80000000u;
constexpr DWORD kPreviewGrayscale = 0x40000000u;

// The media size and source the summary shows; either may be missing.
struct SummaryChoice {
    const tzaccess::FormRec* form;
    const MediaRec* source;
};

// How the summary is shown on a page: its control numbers are the Basic page's plus
// `offset`; `rotate` is the page's Rotate box (0 for none); the Option page's key carries no
// grayscale bit.
struct SummaryPage {
    int offset;
    int rotate;
    bool grayscaleKey;
};

// "HS", "NM" or "HQ" for the quality mode on the media.
const char* SpeedLabel(LONG resolution_index, LONG media_code, bool monochrome);

// The bitmap and its colour bits for the DEVMODE on the source, with the form placed as
// `placement` says.
DWORD PreviewKey(const DriverDevmode& devmode, const MediaRec& source, WORD placement,
                 bool grayscale_bit);

// Refreshes every text of the summary, the rotate box and the preview key of the context;
// the preview is redrawn when its key changes.
void RefreshSummary(HWND page, DocumentContext& context, const SummaryChoice& choice,
                    const SummaryPage& shown);

} // namespace tzui
