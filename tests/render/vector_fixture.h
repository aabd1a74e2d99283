// A vector page's instance with its writer ready for HP-GL/2: one plotter unit per pixel,
// identity tone tables, the attribute cache reset, and what was written taken piece by piece.
#pragma once

#include "dev_fixture.h"
#include "render/output/attributes.h"
#include "tzgdi/drawing.h"

#include <string>
#include <vector>

namespace tzrendertest {

class VectorFixture : public DevFixture {
protected:
    void SetUp() override {
        dev = CreateOpen();
        // One plotter unit per pixel; orientation code 1 maps device (x, y) to plotter (y, x).
        dev->writer.transform.unitsPerInch = dev->writer.transform.gdiResolution;
        dev->writer.pen.vectorOutput = 1;
        dev->writer.pen.peClosed = 1;
        dev->writer.pen.lastAction = tzrender::kPenMove;
        dev->writer.pen.position = {0, 0};
        for (int table = 0; table < 4; ++table) {
            for (int i = 0; i < 256; ++i) {
                dev->lut[table][i] = static_cast<BYTE>(i);
            }
        }
        tzrender::ResetPenAttributes(&dev->writer);
    }
    void TearDown() override {
        for (BRUSHOBJ* b : brushes_) {
            TzGdiDeleteBrush(b);
        }
        DevFixture::TearDown();
    }
    // What was written since the last call.
    std::string Taken() {
        const std::string bytes = Pending();
        dev->writer.spool.fill = 0;
        return bytes;
    }
    BRUSHOBJ* Solid(ULONG colour) {
        brushes_.push_back(TzGdiCreateSolidBrush(colour));
        return brushes_.back();
    }

    tzrender::DevData* dev = nullptr;
    std::vector<BRUSHOBJ*> brushes_;
};

} // namespace tzrendertest
