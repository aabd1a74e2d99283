// The bytes of empty vector jobs as the frame of a page is written, around the data module's
// printer-management sentence for the job: the same expectation on both lanes.
#pragma once

#include <windows.h>

#include "tzdataaccess/client.h"
#include "tzdevmode.h"

#include <string>
#include <vector>

namespace tzhosttest {

using namespace std::string_literals;

// The HP-GL/2 set-up of a page at 720 dpi, ending with the pen up at the origin.
inline const std::string kVectorSetup = ";MC0;TR0;WU0;NP256;PP0;\x1b%0A\x1b*t720R\x1b%0B;PE7<=__";

// An A4 page on the roll with 3 mm margins, at 720 dpi with 4 plotter units per 0.1 mm.
inline const std::string kA4Scaling = "\x1b%-1BBP;DF;PS8160,11640;IP;SC;IW";

// A cosmetic black line one inch along the page's width from its origin, on a monochrome
// page (no tone tables): pen 2 black, butt ends, no joins, one pixel wide at 720 dpi, solid,
// then one relative pair of 1016 plotter units along the plotter's y.
inline const std::string kBlackInchLine = ";PC2,0,0,0;LA1,1;LA2,6;PW0.036;LT;SP2;PE7_O^`";

// "*CT" title block, then the printer reset.
inline std::string Title(const std::string& printer, const std::string& document) {
    return "*CT" + std::to_string(printer.size() + document.size() + 4) + "," + printer + "\0\0"s +
           document + ";*FF0;\x1b" + "E";
}

// The data module's sentence for the job as the render module sets it up: the job's Rotate
// with the mirror axis of its orientation code (bit 9 for codes 1 and 2). The data module must
// be attached (the client's state of the caller).
inline std::string Sentence(const DriverDevmode& built, DWORD mirrorAxis) {
    DriverDevmode job = built;
    job.Rotate |= mirrorAxis;
    const INT size = tzaccess::MpmSentence(nullptr, 0, &job.dm);
    std::vector<CHAR> sentence(static_cast<size_t>(size > 0 ? size : 1));
    tzaccess::MpmSentence(sentence.data(), size, &job.dm);
    return std::string(sentence.data());
}

} // namespace tzhosttest
