// Every ROP3 played through the block transfer onto a vector page and read back from the job
// viewer's picture of it, against the operation's truth table. Each cell holds the four pairs
// of source and destination, white or black; the brush is red, so that the red channel shows
// the operation where the brush is 1 and green and blue where it is 0: all eight combinations.
// Lists that assume a white destination are judged on white only.
#include "render/vector/blocktransfers.h"

#include "dev_fixture.h"
#include "preview.h"
#include "render/core/lifecycle.h"
#include "render/core/pageframe.h"
#include "render/core/palettes.h"
#include "render/vector/brushes.h"
#include "tzgdi/drawing.h"
#include "white_only_rops.h"

#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr LONG kCell = 32; // device pixels: source white above, black below; page white left
constexpr LONG kHalf = kCell / 2;
constexpr LONG kPitch = 40;
constexpr POINTL kCorner = {40, 40};
constexpr DWORD kResolution = 360;
constexpr ULONG kWhite = 0xFFFFFF;

class RopPreviewTest : public tzrendertest::DevFixture {
protected:
    void TearDown() override {
        for (BRUSHOBJ* b : brushes_) {
            TzGdiDeleteBrush(b);
        }
        if (source_ != nullptr) {
            EngUnlockSurface(source_);
            EngDeleteSurface(handle_);
        }
        DevFixture::TearDown();
    }

    // A 60 mm square page at 360 dpi, one plotter unit per 0.1 mm... four, as the job says.
    tzrender::DevData* Open() {
        tzrender::RenderSetup setup = tzrendertest::VectorSetup();
        setup.printableX = setup.printableY = setup.psLength = setup.psWidth = 600;
        setup.gdiResolution = kResolution;
        tzrender::DevData* dev = CreateOpen(setup);
        for (int table = 0; table < 4; ++table) {
            for (int i = 0; i < 256; ++i) {
                dev->lut[table][i] = static_cast<BYTE>(i);
            }
        }
        dev->writer.jobFlags |= tzrender::kVectorPagePrimary;
        return dev;
    }

    SURFOBJ* Source() {
        handle_ = reinterpret_cast<HSURF>(
            EngCreateBitmap({kCell, kCell}, kCell * 3, BMF_24BPP, BMF_TOPDOWN, nullptr));
        source_ = EngLockSurface(handle_);
        auto* bits = static_cast<BYTE*>(source_->pvScan0);
        for (LONG y = 0; y < kCell; ++y) {
            std::fill_n(bits + y * source_->lDelta, kCell * 3, y < kHalf ? 0xFF : 0x00);
        }
        return source_;
    }

    BRUSHOBJ* Solid(ULONG colour) {
        brushes_.push_back(TzGdiCreateSolidBrush(colour));
        return brushes_.back();
    }

    std::vector<BRUSHOBJ*> brushes_;
    HSURF handle_ = nullptr;
    SURFOBJ* source_ = nullptr;
};

RECTL CellOf(int rop) {
    const LONG left = kCorner.x + (rop % 16) * kPitch;
    const LONG top = kCorner.y + (rop / 16) * kPitch;
    return {left, top, left + kCell, top + kCell};
}

// The ROP3's result for the red brush over source s and destination d, each 0 or 1.
ULONG Truth(int rop, int s, int d) {
    ULONG colour = 0;
    const int brushBits[] = {1, 0, 0}; // red, green, blue
    for (int channel = 0; channel < 3; ++channel) {
        const int index = brushBits[channel] << 2 | s << 1 | d;
        if ((rop >> index & 1) != 0) {
            colour |= 0xFFu << (16 - 8 * channel);
        }
    }
    return colour;
}

TEST_F(RopPreviewTest, EveryRop3GivesItsTruthTable) {
    tzrender::DevData* dev = Open();
    SURFOBJ* source = Source();
    BRUSHOBJ* red = Solid(tzrender::PaletteEntry(255, 0, 0));
    BRUSHOBJ* black = Solid(0);
    tzrender::PlaceVectorPage(dev);
    tzrender::WritePageHeader(dev);
    for (int rop = 0; rop < 256; ++rop) {
        RECTL cell = CellOf(rop);
        const RECTL blackHalf = {cell.left + kHalf, cell.top, cell.right, cell.bottom};
        tzvector::FillRect(dev, &blackHalf, black, nullptr, R2_COPYPEN | R2_COPYPEN << 8);
        POINTL from = {0, 0};
        ASSERT_TRUE(tzvector::BitBlt(dev, nullptr, source, nullptr, nullptr, nullptr, &cell, &from,
                                     nullptr, red, nullptr, static_cast<ROP4>(rop * 0x101)));
    }
    tzrender::WritePageEnd(dev);
    const std::string job = Written();
    tzjobview::PreviewOptions options;
    options.dpi = kResolution; // a picture pixel per device pixel
    const auto picture = tzjobview::RenderPage(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(job.data()), job.size()),
        options);

    std::ostringstream wrong;
    for (int rop = 0; rop < 256; ++rop) {
        const RECTL cell = CellOf(rop);
        for (int s = 0; s < 2; ++s) {
            for (int d = 0; d < 2; ++d) {
                if (d == 0 && tzrendertest::kWhiteOnlyRops.count(rop) != 0) {
                    continue;
                }
                // The middle of the quarter, away from its edges.
                const LONG x = cell.left + (d == 1 ? 0 : kHalf) + kHalf / 2;
                const LONG y = cell.top + (s == 1 ? 0 : kHalf) + kHalf / 2;
                const uint32_t seen = picture->Row(static_cast<int>(y))[x] & kWhite;
                if (seen != Truth(rop, s, d)) {
                    wrong << std::hex << "\n  ROP3 0x" << rop << ", source " << s
                          << ", destination " << d << ": 0x" << seen << " for 0x"
                          << Truth(rop, s, d);
                }
            }
        }
    }
    EXPECT_EQ(wrong.str(), "");
}

} // namespace
