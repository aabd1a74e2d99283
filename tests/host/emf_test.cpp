// Drawings played into a page's scene: map modes, the world transform and the state stack
// placing shapes on the page, paths of several figures, dashed pens, masked pictures, text and
// the clip. The page takes one pixel per 0.01 mm, the reference device ten of those per pixel.
#include "tzhost/emf.h"

#include "emf_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tztest::EmfBuilder;

constexpr uint32_t kNullPen = 0x80000008;
constexpr uint32_t kBlackBrush = 0x80000004;

std::vector<tzhost::scene::Item> Play(EmfBuilder& b) {
    const std::vector<uint8_t> file = b.Finish();
    tzhost::EmfReport report;
    const tzhost::Scene scene = tzhost::EmfScene(file, {1, 1, 0, 0}, {}, &report);
    return scene.Items();
}

template <typename T>
std::vector<T> Only(const std::vector<tzhost::scene::Item>& items) {
    std::vector<T> out;
    for (const auto& item : items) {
        if (const T* t = std::get_if<T>(&item)) {
            out.push_back(*t);
        }
    }
    return out;
}

std::string Describe(const std::vector<POINT>& points) {
    std::string text;
    for (const POINT& p : points) {
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    return text;
}

// A filled rectangle without its frame, after the records `setup` writes.
template <typename Setup>
std::string Rectangle(Setup setup) {
    EmfBuilder b;
    b.Record(37, {static_cast<int32_t>(kNullPen)}).Record(37, {static_cast<int32_t>(kBlackBrush)});
    setup(b);
    b.Record(43, {0, 0, 100, 50});
    const auto polygons = Only<tzhost::scene::Polygon>(Play(b));
    return polygons.size() == 1 ? Describe(polygons[0].points) : "no polygon";
}

TEST(EmfScene, MapModesTransformsAndTheStatePlaceShapes) {
    struct Case {
        const char* what;
        std::string points;
        std::string expected;
    };
    const Case cases[] = {
        {"reference-device pixels", Rectangle([](EmfBuilder&) {}),
         "(0,0)(1000,0)(1000,500)(0,500)(0,0)"},
        {"window origin", Rectangle([](EmfBuilder& b) {
             b.Record(10, {10, 20});
         }),
         "(-100,-200)(900,-200)(900,300)(-100,300)(-100,-200)"},
        {"anisotropic, y up", Rectangle([](EmfBuilder& b) {
             b.Record(17, {8}).Record(9, {200, 100}).Record(11, {100, -100}).Record(12, {0, 500});
         }),
         "(0,5000)(500,5000)(500,4500)(0,4500)(0,5000)"},
        {"isotropic keeps the smaller scale", Rectangle([](EmfBuilder& b) {
             b.Record(17, {7}).Record(9, {100, 100}).Record(11, {50, 200});
         }),
         "(0,0)(500,0)(500,250)(0,250)(0,0)"},
        {"0.01 mm, y up", Rectangle([](EmfBuilder& b) { b.Record(17, {3}); }),
         "(0,0)(100,0)(100,-50)(0,-50)(0,0)"},
        {"world transform", Rectangle([](EmfBuilder& b) {
             b.Begin(35).Float(2).Float(0).Float(0).Float(2).Float(5).Float(0).End();
         }),
         "(50,0)(2050,0)(2050,1000)(50,1000)(50,0)"},
        {"world transform multiplied on the left", Rectangle([](EmfBuilder& b) {
             b.Begin(35).Float(2).Float(0).Float(0).Float(2).Float(0).Float(0).End();
             b.Begin(36).Float(1).Float(0).Float(0).Float(1).Float(10).Float(0).Int(2).End();
         }),
         "(200,0)(2200,0)(2200,1000)(200,1000)(200,0)"},
        {"restored one level back",
         Rectangle([](EmfBuilder& b) { b.Record(33, {}).Record(17, {3}).Record(34, {-1}); }),
         "(0,0)(1000,0)(1000,500)(0,500)(0,0)"},
        {"restored to the first level", Rectangle([](EmfBuilder& b) {
             b.Record(33, {}).Record(10, {10, 0}).Record(33, {}).Record(10, {20, 0});
             b.Record(34, {1});
         }),
         "(0,0)(1000,0)(1000,500)(0,500)(0,0)"},
        {"a level never saved leaves the state", Rectangle([](EmfBuilder& b) {
             b.Record(10, {10, 0}).Record(34, {-1});
         }),
         "(-100,0)(900,0)(900,500)(-100,500)(-100,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.points, c.expected);
    }
}

TEST(EmfScene, FiguresOfAPathFillAsOnePolygonWithItsHoles) {
    EmfBuilder b;
    b.Record(37, {static_cast<int32_t>(kNullPen)}).Record(37, {static_cast<int32_t>(kBlackBrush)});
    b.Record(59, {});
    b.Record(43, {0, 0, 10, 10}).Record(43, {2, 2, 4, 4});
    b.Record(60, {}).Record(62, {0, 0, 10, 10});
    const auto polygons = Only<tzhost::scene::Polygon>(Play(b));
    ASSERT_EQ(polygons.size(), 1u);
    // The inner square is reached from the outer one's start and left back to it.
    EXPECT_EQ(Describe(polygons[0].points),
              "(0,0)(100,0)(100,100)(0,100)(0,0)(20,20)(40,20)(40,40)(20,40)(20,20)(0,0)");
    EXPECT_EQ(polygons[0].fillMode, static_cast<FLONG>(FP_ALTERNATEMODE));
}

TEST(EmfScene, GeometricDashesScaleWithThePen) {
    EmfBuilder b;
    // A geometric PS_DASH pen of 10 units (100 page pixels): dashes of 300, gaps of 100.
    b.Record(95, {1, 0, 0, 0, 0, 0x10001, 10, 0, 0x0000FF, 0, 0}).Record(37, {1});
    b.Record(27, {0, 0}).Record(54, {200, 0});
    const auto lines = Only<tzhost::scene::Line>(Play(b));
    std::string ends;
    for (const auto& l : lines) {
        ends += std::to_string(l.to.x) + " ";
        EXPECT_EQ(l.width, 100);
        EXPECT_EQ(l.colour.red, 255);
    }
    EXPECT_EQ(ends, "300 700 1100 1500 1900 ");
}

TEST(EmfScene, AMaskAndItsPictureLeaveOutWhatTheMaskHides) {
    // Two 2 x 1 bitmaps of 24 bits: the mask white then black, the picture red then green.
    auto transfer = [](EmfBuilder& b, int32_t rop, std::initializer_list<uint8_t> bits) {
        b.Begin(81).Ints({0, 0, 0, 0, 10, 10, 0, 0, 2, 1, 80, 40, 120, 8, 0, rop, 20, 10});
        b.Ints({40, 2, 1, 1 | 24 << 16, 0, 0, 0, 0, 0, 0}).Bytes(bits).End();
    };
    EmfBuilder b;
    transfer(b, 0xEE0086, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0});
    transfer(b, 0x8800C6, {0, 0, 0xFF, 0, 0xFF, 0, 0, 0});
    const auto items = Play(b);
    const auto fills = Only<tzhost::scene::FillRect>(items);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect.left, 100);
    EXPECT_EQ(fills[0].rect.top, 100);
    EXPECT_EQ(fills[0].rect.right, 200);
    EXPECT_EQ(fills[0].rect.bottom, 200);
    EXPECT_EQ(fills[0].colour.red, 255);
    EXPECT_EQ(fills[0].colour.green, 0);
    EXPECT_TRUE(Only<tzhost::scene::Stretch>(items).empty());
}

TEST(EmfScene, TextAtItsSpacingAndAlignment) {
    EmfBuilder b;
    b.Begin(82)
        .Ints({1, -20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        .Ints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    b.End().Record(37, {1});
    b.Record(22, {24 | 6}); // baseline, centred
    b.Record(24, {0x0000FF});
    b.Begin(84).Ints({0, 0, 0, 0, 1}).Float(1).Float(1);
    b.Ints({100, 20, 2, 76, 0, 0, 0, 0, 0, 80}).Bytes({'A', 0, 'B', 0}).Ints({30, 30}).End();
    const auto texts = Only<tzhost::scene::Text>(Play(b));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].utf8, "A");
    EXPECT_EQ(texts[0].at.x, 700);
    EXPECT_EQ(texts[1].at.x, 1000);
    EXPECT_EQ(texts[1].at.y, 200);
    EXPECT_EQ(texts[1].height, 200);
    EXPECT_EQ(texts[1].colour.red, 255);
}

TEST(EmfScene, TheClipComesAndGoesWithTheState) {
    EmfBuilder b;
    b.Record(33, {}).Record(30, {10, 10, 20, 20}).Record(43, {0, 0, 30, 30});
    b.Record(34, {-1}).Record(43, {0, 0, 30, 30});
    const auto items = Play(b);
    std::string order;
    for (const auto& item : items) {
        if (const auto* c = std::get_if<tzhost::scene::Clip>(&item)) {
            const tzhost::Region& r = c->region;
            order += !r.everywhere && r.rects.size() == 1
                         ? "clip " + std::to_string(r.rects[0].left) + "-" +
                               std::to_string(r.rects[0].right) + " "
                         : "no-clip ";
        } else if (std::holds_alternative<tzhost::scene::Polygon>(item)) {
            order += "fill ";
        }
    }
    EXPECT_EQ(order, "clip 100-200 fill no-clip fill ");
}

} // namespace
