// Text on vector pages: the label commands at their edges (sizes of the three character kinds,
// fonts switched between ASCII and kanji, vertical writing, slant, the direction once per page),
// the baseline taken from the font's transform on every page orientation, whole calls through
// DrvTextOut with the system's faces, the method each output method chooses, and outlines.
#include "render/vector/labels.h"
#include "render/vector/text.h"

#include "dev_fixture.h"
#include "render/output/attributes.h"
#include "tzgdi/drawing.h"
#include "tzgdi/floatl.h"
#include "tzgdi/fonts.h"
#include "tzplatform/control.h"

#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <functional>
#include <string>

namespace {

using namespace tzrender;
using tzrendertest::DevFixture;
using tzvector::CharKind;
using tzvector::LabelFont;

// fontconfig keeps its configuration until told to let go; the leak check would take it for a
// leak.
class ReleaseFonts : public ::testing::Environment {
public:
    void TearDown() override { FcFini(); }
};
// The initializer registers the environment before main runs, which is all the variable is for.
// GoogleTest takes ownership of the object and deletes it.
const auto* const kReleaseFonts = ::testing::AddGlobalTestEnvironment(new ReleaseFonts);

// A label's bytes as the plotter reads them.
std::string Single(char c) {
    // The pen drops by 0.03 of a line, the label ends at the ETX byte, and CP-1,0.03 goes back
    // over the one character and undoes the drop. The pen therefore ends where it started.
    return std::string(";CP0,-0.03;LB") + c + "\x03;CP-1,0.03";
}
std::string Double(const char* jis) {
    // In two-byte mode the terminator is two bytes as well, 0 and 3. The explicit length keeps the
    // zero, at which a plain C string would end. The closing LM returns to one-byte labels, which
    // is why the next kanji needs LM1 again.
    return std::string(";CP0,-0.03;LB") + jis + std::string("\0\x03", 2) + ";CP-1,0.03;LM";
}

// The bytes without the polyline-encoded moves, which run up to the next instruction.
std::string WithoutMoves(const std::string& bytes) {
    std::string kept;
    for (size_t i = 0; i < bytes.size();) {
        if (bytes.compare(i, 4, ";PE7") == 0) {
            // The search starts behind the move's own semicolon and stops on the next one, which
            // is kept because it begins the following instruction. A move at the very end has no
            // successor and is dropped.
            i = bytes.find(';', i + 4);
            if (i == std::string::npos) {
                break;
            }
            continue;
        }
        kept += bytes[i++];
    }
    return kept;
}

size_t Count(const std::string& bytes, const std::string& what) {
    size_t n = 0;
    // The search resumes one byte after each match, so overlapping matches would be counted
    // separately.
    for (size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) {
        ++n;
    }
    return n;
}

class TextTest : public DevFixture {
protected:
    void SetUp() override {
        dev = CreateOpen();
        // One plotter unit per pixel and per 0.1 mm: sizes read straight off the commands.
        // Orientation code 2 keeps x and turns y up: device (x, y) is plotter (x, 1000 - y).
        dev->writer.transform.gdiResolution = 254;
        dev->writer.transform.unitsPerInch = 254;
        dev->writer.transform.orientation = 2;
        dev->writer.transform.printableHeight = 1000;
        dev->writer.pen.vectorOutput = 1;
        dev->writer.pen.peClosed = 1;
        dev->writer.pen.lastAction = kPenMove;
        // Identity tables let the brush colours through unchanged: black is expected as 0,0,0 and
        // white as 255,255,255.
        for (int table = 0; table < 4; ++table) {
            for (int i = 0; i < 256; ++i) {
                dev->lut[table][i] = static_cast<BYTE>(i);
            }
        }
        // Forgets which fonts, sizes and direction were already sent, so the first label of a test
        // has to define them all.
        ResetPenAttributes(&dev->writer);
        surface.dhpdev = reinterpret_cast<DHPDEV>(dev);
        black = TzGdiCreateSolidBrush(0);
        white = TzGdiCreateSolidBrush(0xFFFFFF);
        const RECTL page = {0, 0, 2000, 1000};
        clip = TzGdiCreateClip(&page, 1);
        clip->iDComplexity = DC_TRIVIAL;
    }
    void TearDown() override {
        // The strings were made from the fonts, so they are deleted first.
        for (STROBJ* s : strings_) {
            TzGdiDeleteString(s);
        }
        for (FONTOBJ* f : fonts_) {
            TzGdiDeleteFont(f);
        }
        TzGdiDeleteBrush(black);
        TzGdiDeleteBrush(white);
        EngDeleteClip(clip);
        // The Japanese tests switch to code page 932; this puts back the Western one for the tests
        // that follow.
        TzControlSetAnsiCodePage(1252);
        DevFixture::TearDown();
    }
    std::string Taken() {
        const std::string bytes = Pending();
        // Emptying the buffer here makes each call return only the commands written since the one
        // before.
        dev->writer.spool.fill = 0;
        return bytes;
    }
    FONTOBJ* Font(const std::u16string& face, LONG height, LONG escapement = 0,
                  bool italic = false) {
        LOGFONTW logical = {};
        // A negative height asks for the em height in pixels, a positive one for the cell height.
        // The escapement is in tenths of a degree, so 2700 is three quarter turns. The fixture
        // keeps the font and deletes it in TearDown.
        logical.lfHeight = height;
        logical.lfEscapement = logical.lfOrientation = escapement;
        logical.lfWeight = 400;
        logical.lfItalic = italic;
        // One place less than the array holds is copied, so a long face name still ends in the
        // zero set above.
        face.copy(reinterpret_cast<char16_t*>(logical.lfFaceName), LF_FACESIZE - 1);
        FONTOBJ* font = TzGdiCreateFont(&logical);
        EXPECT_NE(font, nullptr);
        fonts_.push_back(font);
        return font;
    }
    STROBJ* Text(FONTOBJ* font, const std::u16string& text, POINTL origin) {
        STROBJ* string = TzGdiCreateText(font, reinterpret_cast<const WCHAR*>(text.data()),
                                         static_cast<ULONG>(text.size()), origin);
        EXPECT_NE(string, nullptr);
        strings_.push_back(string);
        return string;
    }
    BOOL Draw(STROBJ* string, FONTOBJ* font, RECTL* extra = nullptr, RECTL* opaque = nullptr) {
        // The mix holds R2_COPYPEN twice, the low byte for the foreground and the next for the
        // background. The first brush colours the text and the extra rectangles, the second the
        // opaque rectangle.
        return DrvTextOut(&surface, string, font, clip, extra, opaque, black, white, nullptr,
                          0x0D0D);
    }
    // Labels of a font of height 100 going right, as FontSetUp makes it on this page.
    static LabelFont Upright(bool vertical = false, bool italic = false) {
        return {1000, 0, 100, vertical, italic};
    }

    DevData* dev = nullptr;
    SURFOBJ surface = {};
    BRUSHOBJ* black = nullptr;
    BRUSHOBJ* white = nullptr;
    CLIPOBJ* clip = nullptr;
    std::vector<STROBJ*> strings_;
    std::vector<FONTOBJ*> fonts_;
};

// One character and the exact bytes it must add. The bytes are empty where SetLabelFont is
// expected to refuse.
struct LabelStep {
    const char* name;
    CharKind kind;
    LabelFont font;
    LONG advance;
    const char* first; // the character's byte(s)
    std::string bytes;
};

// Plotter state carries over from step to step: a row lists only the commands that differ from
// what earlier rows left in force. Moving or removing a row therefore changes what the later ones
// must expect.
void RunSteps(DevData* dev, const std::vector<LabelStep>& steps,
              const std::function<std::string()>& taken) {
    for (const LabelStep& s : steps) {
        SCOPED_TRACE(s.name);
        // Half-width characters of both kinds take the single-byte path; only Double consumes a
        // second byte. A false result means that no usable size came out, and the label must then
        // not be written.
        const bool drawn = tzvector::SetLabelFont(dev, s.kind, s.font, s.advance);
        if (drawn && s.kind == CharKind::Double) {
            tzvector::PutLabelDouble(dev, static_cast<BYTE>(s.first[0]),
                                     static_cast<BYTE>(s.first[1]));
        } else if (drawn) {
            tzvector::PutLabelSingle(dev, static_cast<BYTE>(s.first[0]));
        }
        EXPECT_EQ(taken(), s.bytes);
    }
}

TEST_F(TextTest, SizesAndFontsSwitchAsTheCharacterKindsChange) {
    // SI takes centimetres. An advance of 60 tenths of a millimetre is 0.6 cm and a height of 100
    // is 1 cm, so ASCII's 0.48,0.80 is eight tenths of each. Kanji use other shares, 0.79 of the
    // advance and 0.84 of the height, which gives 0.47,0.84.
    const std::string firstLabel = ";DI1,0;SD1,11;AD1,1611;SS";
    RunSteps(dev,
             {
                 {"ASCII: fonts defined, the direction once", CharKind::Single, Upright(), 60, "A",
                  firstLabel + ";SI0.48,0.80" + Single('A')},
                 {"same size: only the label", CharKind::Single, Upright(), 60, "B", Single('B')},
                 {"kanji: alternate font, two-byte labels", CharKind::Double, Upright(), 60,
                  "\x88\x9F", ";SA;LM1;SI0.47,0.84" + Double("0!")},
                 {"second kanji of the same size", CharKind::Double, Upright(), 60, "\x88\xA0",
                  ";SA;LM1" + Double("0\"")},
                 {"ASCII again: the standard font", CharKind::Single, Upright(), 60, "C",
                  ";SS;SI0.48,0.80" + Single('C')},
                 {"half-width katakana by its low 7 bits", CharKind::UpperHalf, Upright(), 60,
                  "\xB1", ";SD1,43;SI0.51,0.74" + Single('1')},
                 {"ASCII: back to the Roman set", CharKind::Single, Upright(), 60, "D",
                  ";SD1,11;SI0.48,0.80" + Single('D')},
                 {"no advance: no size, nothing drawn", CharKind::Single, Upright(), 0, "E", ""},
                 {"negative advance: nothing drawn", CharKind::Single, Upright(), -60, "E", ""},
             },
             [this] { return Taken(); });
}

TEST_F(TextTest, VerticalFontWritesKanjiDownAndHalfWidthAlongTheBaseline) {
    // A vertical face's baseline runs down the page: on the plotter (0, -1000).
    const LabelFont down = {0, -1000, 100, true, false};
    // In vertical writing the plotter stacks the characters itself, so the direction stays 1,0
    // although the baseline runs down. A half-width character leaves that mode and needs the true
    // baseline, 0,-1. The kanji's width now comes from the height (0.79 of 1 cm) and its height
    // from the advance (0.84 of 0.6 cm, 0.50).
    RunSteps(
        dev,
        {
            {"kanji: vertical writing once, sizes swapped", CharKind::Double, down, 60, "\x88\x9F",
             ";DV1;LO3;DI1,0;SD1,11;AD1,1611;SS;SA;LM1;SI0.79,0.50" + Double("0!")},
            {"next kanji", CharKind::Double, down, 60, "\x88\x9F", ";SA;LM1" + Double("0!")},
            {"half-width: horizontal again, along the baseline", CharKind::Single, down, 60, "A",
             ";DV;LO1;DI0,-1;SS;SI0.48,0.80" + Single('A')},
        },
        [this] { return Taken(); });
}

TEST_F(TextTest, ItalicSlantsForwardAndVerticalKanjiBackward) {
    const LabelFont italic = Upright(false, true);
    const LabelFont verticalItalic = {0, -1000, 100, true, true};
    // SL takes the tangent of the slant. No DI appears after the first label, although the
    // baseline turns down for the kanji: vertical writing uses 1,0 for it, which is already in
    // force, and the upright font needs the same.
    RunSteps(dev,
             {
                 {"italic ASCII", CharKind::Single, italic, 60, "A",
                  ";DI1,0;SL0.58;SD1,11;AD1,1611;SS;SI0.48,0.80" + Single('A')},
                 {"still italic", CharKind::Single, italic, 60, "B", Single('B')},
                 {"vertical italic kanji", CharKind::Double, verticalItalic, 60, "\x88\x9F",
                  ";DV1;LO3;SL-0.58;SA;LM1;SI0.79,0.50" + Double("0!")},
                 {"upright font: slant off", CharKind::Single, Upright(), 60, "C",
                  ";DV;LO1;SL;SS;SI0.48,0.80" + Single('C')},
             },
             [this] { return Taken(); });
}

TEST_F(TextTest, DirectionIsSentOncePerPageAndWhenItTurns) {
    const LabelFont up = {0, 1000, 100, false, false};
    const LabelFont slope = {707, 707, 100, false, false};
    // Directions along an axis are shortened to a unit step, 0,1000 to 0,1, while a slope is sent
    // with the numbers it has.
    RunSteps(dev,
             {
                 {"first", CharKind::Single, Upright(), 60, "A",
                  ";DI1,0;SD1,11;AD1,1611;SS;SI0.48,0.80" + Single('A')},
                 {"same", CharKind::Single, Upright(), 60, "B", Single('B')},
                 {"up the page", CharKind::Single, up, 60, "C", ";DI0,1" + Single('C')},
                 {"at 45 degrees", CharKind::Single, slope, 60, "D", ";DI707,707" + Single('D')},
             },
             [this] { return Taken(); });
    ResetPenAttributes(&dev->writer); // the next page's header
    // This is the slope of the last label above. Without the reset the direction would count as
    // already sent and a new page would start without it.
    RunSteps(dev,
             {{"next page", CharKind::Single, slope, 60, "E",
               ";DI707,707;SD1,11;AD1,1611;SS;SI0.48,0.80" + Single('E')}},
             [this] { return Taken(); });
}

TEST_F(TextTest, CharacterKindsByTheShiftJisLeadBytes) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        // 0x80 and the range 0xA0 to 0xDF are what remains for UpperHalf. Every byte from 0xE0 up
        // counts as a lead byte, including those above 0xEF, where the conversion test below
        // stops.
        const CharKind expected = (b >= 0x81 && b <= 0x9F) || b >= 0xE0 ? CharKind::Double
                                  : b >= 0x80                           ? CharKind::UpperHalf
                                                                        : CharKind::Single;
        EXPECT_EQ(tzvector::CharKindOf(static_cast<BYTE>(b)), expected);
    }
}

// A JIS X 0208 cell's character by the C library's EUC-JP converter, 0 when it has none.
char32_t JisCharacter(iconv_t eucJp, WORD jis) {
    // EUC-JP is the JIS code with the top bit of both bytes set: 0x3021 becomes 0xB0 0xA1, which
    // is U+4E9C.
    char in[2] = {static_cast<char>(jis >> 8 | 0x80), static_cast<char>((jis & 0xFF) | 0x80)};
    char32_t out = 0;
    char* from = in;
    size_t left = sizeof in;
    char* to = reinterpret_cast<char*>(&out);
    size_t room = sizeof out;
    // A call without buffers puts the converter back in its initial state, so a failed cell cannot
    // affect the next one.
    iconv(eucJp, nullptr, nullptr, nullptr, nullptr);
    return iconv(eucJp, &from, &left, &to, &room) == static_cast<size_t>(-1) ? 0 : out;
}

constexpr int kLastJisRow = 0x74;

// Only kana and kanji are compared, because code page 932 and EUC-JP converters map some
// punctuation and symbols to different characters.
bool KanaOrKanji(WCHAR c) {
    return (c >= 0x3041 && c <= 0x30F6) || (c >= 0x4E00 && c <= 0x9FFF);
}

TEST(ShiftJisToJisTest, EveryPairOfTheLeadAndTrailRangesAgainstCodePage932) {
    iconv_t eucJp = iconv_open("UTF-32LE", "EUC-JP");
    ASSERT_NE(eucJp, reinterpret_cast<iconv_t>(-1));
    // Shift-JIS orders the 94 x 94 cells row by row, two rows a lead byte.
    int cell = 0;
    // 31 lead bytes from 0x81 and 16 from 0xE0, with 188 trail bytes each, give the 8836 cells.
    // For 0x88 0x9F seven leads and 94 trails come before it, so the cell is 1410: row 15, column
    // 0, which is JIS 0x3021.
    int compared = 0;
    for (int lead = 0x81; lead <= 0xEF; ++lead) {
        if (lead > 0x9F && lead < 0xE0) {
            continue;
        }
        for (int trail = 0x40; trail <= 0xFC; ++trail, ++cell) {
            if (trail == 0x7F) {
                // 0x7F is not a trail byte. Stepping over it here leaves the cell number alone, so
                // the count stays in line with the JIS rows.
                ++trail;
            }
            SCOPED_TRACE(std::to_string(lead) + "," + std::to_string(trail));
            const WORD jis = tzvector::ShiftJisToJis(static_cast<WORD>(lead << 8 | trail));
            EXPECT_EQ(jis >> 8, 0x21 + cell / 94);
            EXPECT_EQ(jis & 0xFF, 0x21 + cell % 94);
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            WCHAR c = 0;
            // Rows beyond 84 hold the code page's own extensions, not JIS X 0208's.
            if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, 2, &c, 1) == 1 &&
                KanaOrKanji(c) && (jis >> 8) <= kLastJisRow) {
                EXPECT_EQ(JisCharacter(eucJp, jis), static_cast<char32_t>(c));
                ++compared;
            }
        }
    }
    EXPECT_EQ(cell, 94 * 94);
    // Guards against a comparison that passes because the condition above let hardly any pair
    // through.
    EXPECT_GT(compared, 6000); // the kana and the two levels of kanji
    iconv_close(eucJp);
}

TEST_F(TextTest, BaselineFromTheFontTransformOnEveryOrientation) {
    FONTOBJ* font = Font(u"DejaVu Sans", -100);
    struct Case {
        const char* name;
        float m11, m12;
        DWORD orientation;
        LONG run, rise;
    };
    // The first eight codes fall into pairs, two for each quarter turn. In the later rows 0.5 and
    // 0.25 are measured over 10000 units, and the rise changes sign because y turns up. A step of
    // 1e6 times 10000 does not fit a 32-bit LONG, while times 1000 it does; 1e9 fits only as it
    // stands. A zero step falls back to 1,0, so there is still a direction to send.
    const Case kCases[] = {
        {"right, code 2", 1, 0, 2, 1000, 0},
        {"right, code 0xFF000010", 1, 0, 0xFF000010, 1000, 0},
        {"right, code 1", 1, 0, 1, 0, 1000},
        {"right, code 32", 1, 0, 32, 0, 1000},
        {"right, code 16", 1, 0, 16, -1000, 0},
        {"right, code 0xFF000002", 1, 0, 0xFF000002, -1000, 0},
        {"right, code 0xFF000001", 1, 0, 0xFF000001, 0, -1000},
        {"right, code 0xFF000020", 1, 0, 0xFF000020, 0, -1000},
        {"up the device, code 2", 0, -1, 2, 0, 1000},
        {"small steps are kept", 0.5f, 0.25f, 2, 5000, -2500},
        {"too long for 10000: measured over 1000", 1e6f, 0, 2, 1000, 0},
        {"too long for all but 1", 1e9f, 0, 2, 1000, 0},
        {"no step at all", 0, 0, 2, 1, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        dev->writer.transform.orientation = c.orientation;
        const XFORML m = {tzgdi::FloatL(c.m11), tzgdi::FloatL(c.m12), tzgdi::FloatL(0),
                          tzgdi::FloatL(-1),    tzgdi::FloatL(0),     tzgdi::FloatL(0)};
        XFORMOBJ* transform = TzGdiCreateTransform(&m);
        const LabelFont label = tzvector::FontSetUp(dev, font, transform);
        EXPECT_EQ(label.run, c.run);
        EXPECT_EQ(label.rise, c.rise);
        TzGdiDeleteTransform(transform);
    }
}

TEST_F(TextTest, HeightIsTheEmOnTheDeviceInTenthsOfAMillimetre) {
    FONTOBJ* font = Font(u"DejaVu Sans", -100); // 2048 units to the em
    struct Case {
        const char* name;
        float m21, m22;
        DWORD resolution;
        LONG height;
    };
    // The em is 2048 font units, so a factor of 100/2048 makes it 100 pixels. At 360 dpi that is
    // 100 * 254 / 360 = 70.56 tenths of a millimetre, cut to 70.
    const Case kCases[] = {
        {"100 pixels at 254 dpi", 0, -100.0f / 2048, 254, 100},
        {"100 pixels at 360 dpi", 0, -100.0f / 2048, 360, 70},
        {"turned a quarter", 100.0f / 2048, 0, 254, 100},
        // (1131, 1131) in 28.4 is 1599.5 long: rounded up, one em of 100.
        {"at 45 degrees, rounded up", 1131.0f / 32768, -1131.0f / 32768, 254, 100},
        {"no transform of the height", 0, 0, 254, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        dev->writer.transform.gdiResolution = c.resolution;
        const XFORML m = {tzgdi::FloatL(1),     tzgdi::FloatL(0), tzgdi::FloatL(c.m21),
                          tzgdi::FloatL(c.m22), tzgdi::FloatL(0), tzgdi::FloatL(0)};
        XFORMOBJ* transform = TzGdiCreateTransform(&m);
        EXPECT_EQ(tzvector::FontSetUp(dev, font, transform).height, c.height);
        TzGdiDeleteTransform(transform);
    }
}

TEST_F(TextTest, FontSetUpReadsTheVerticalFaceAndItalic) {
    const LabelFont plain = tzvector::FontSetUp(dev, Font(u"IPAGothic", -100), nullptr);
    EXPECT_FALSE(plain.vertical);
    EXPECT_FALSE(plain.italic);
    // The @ before the face name selects the vertical variant, which is what FontSetUp must
    // report.
    const LabelFont turned = tzvector::FontSetUp(dev, Font(u"@IPAGothic", -100), nullptr);
    EXPECT_TRUE(turned.vertical);
    FONTOBJ* slanted = Font(u"IPAGothic", -100, 0, true);
    // The two assertions on FO_SIM_ITALIC make sure that the fonts are italic in different ways,
    // one by simulation and one by its own face. If the installed fonts changed, they would fail
    // here rather than leave one way untested.
    ASSERT_NE(slanted->flFontType & FO_SIM_ITALIC, 0u);
    EXPECT_TRUE(tzvector::FontSetUp(dev, slanted, nullptr).italic);
    // A face with an oblique of its own is italic too: the plotter's labels have no such face.
    FONTOBJ* oblique = Font(u"DejaVu Sans", -100, 0, true);
    ASSERT_EQ(oblique->flFontType & FO_SIM_ITALIC, 0u);
    EXPECT_TRUE(tzvector::FontSetUp(dev, oblique, nullptr).italic);
    EXPECT_FALSE(tzvector::FontSetUp(dev, Font(u"DejaVu Sans", -100), nullptr).italic);
    // Without a transform the baseline is the unit step and nothing has a height.
    EXPECT_EQ(plain.run, 1);
    EXPECT_EQ(plain.height, 0);
}

TEST_F(TextTest, AsciiCallWritesEachCharacterAtItsOrigin) {
    // DejaVu Sans Mono at an em of 100 pixels: advances of 1233/2048 em, 60 tenths of a mm.
    FONTOBJ* font = Font(u"DejaVu Sans Mono", -100);
    STROBJ* string = Text(font, u"AB", {100, 900});
    // Polyline encoding doubles a positive number and sends it in base 32, low digit first, adding
    // 63 to each digit but the last, which gets 95. 100 becomes 200, digits 8 and 6, so "Ge"; 160
    // becomes 320, digits 0 and 10, so "?i".
    ASSERT_TRUE(Draw(string, font));
    // Plotter (100, 100) is "Ge" "Ge" in 7-bit polyline encoding, (160, 100) "?i" "Ge".
    EXPECT_EQ(Taken(), ";PC3,0,0,0;SP3;PE7<=GeGe;DI1,0;SD1,11;AD1,1611;SS;SI0.48,0.80" +
                           Single('A') + ";PE7<=?iGe" + Single('B'));
}

TEST_F(TextTest, JapaneseCallSwitchesFontsBetweenAsciiAndKanji) {
    // The character kinds are found from code page 932 bytes, so it has to be active before
    // drawing. U+4E9C is 0x88 0x9F there and JIS 0x3021, which is "0!" in the label; U+5516 is the
    // next cell, "0\"".
    ASSERT_TRUE(TzControlSetAnsiCodePage(932));
    FONTOBJ* font = Font(u"IPAGothic", -100); // half-width 50, full-width 100
    STROBJ* string = Text(font, u"A\u4E9C\u5516B", {100, 900});
    ASSERT_TRUE(Draw(string, font));
    EXPECT_EQ(WithoutMoves(Taken()), ";PC3,0,0,0;SP3;DI1,0;SD1,11;AD1,1611;SS;SI0.40,0.80" +
                                         Single('A') + ";SA;LM1;SI0.79,0.84" + Double("0!") +
                                         ";SA;LM1" + Double("0\"") + ";SS;SI0.40,0.80" +
                                         Single('B'));
}

TEST_F(TextTest, VerticalFaceCallStacksKanjiDownThePage) {
    ASSERT_TRUE(TzControlSetAnsiCodePage(932));
    FONTOBJ* font = Font(u"@IPAGothic", -100, 2700); // the baseline runs down
    // Both kanji share one set-up, and the second repeats only SA and LM1. The final A ends
    // vertical writing and follows the baseline down the page with DI0,-1.
    STROBJ* string = Text(font, u"\u4E9C\u4E9CA", {100, 100});
    ASSERT_TRUE(Draw(string, font));
    const std::string bytes = WithoutMoves(Taken());
    EXPECT_EQ(bytes, ";PC3,0,0,0;SP3;DV1;LO3;DI1,0;SD1,11;AD1,1611;SS;SA;LM1;SI0.79,0.84" +
                         Double("0!") + ";SA;LM1" + Double("0!") + ";DV;LO1;DI0,-1;SS;SI0.40,0.80" +
                         Single('A'));
}

TEST_F(TextTest, OpaqueRectangleFirstAndExtraRectanglesLast) {
    FONTOBJ* font = Font(u"DejaVu Sans Mono", -100);
    STROBJ* string = Text(font, u"A", {100, 900});
    // The rectangle is 110 wide and 120 high. Its relative height is negative because the
    // plotter's y runs up while the device's runs down. It must come before the label or it would
    // cover the text.
    RECTL opaque = {90, 800, 200, 920};
    // The list ends at the all-zero rectangle, so the fourth entry must not be drawn. The two real
    // ones are 60 by 5 in the text's colour.
    RECTL extra[] = {{100, 905, 160, 910}, {100, 860, 160, 865}, {0, 0, 0, 0}, {1, 2, 3, 4}};
    ASSERT_TRUE(Draw(string, font, extra, &opaque));
    EXPECT_EQ(WithoutMoves(Taken()),
              ";PC1,255,255,255;SP1;FT1;RR110,-120;PC3,0,0,0;SP3;DI1,0;SD1,11;AD1,1611;SS;"
              "SI0.48,0.80" +
                  Single('A') + ";PC1,0,0,0;SP1;FT1;RR60,-5;FT1;RR60,-5");
}

TEST_F(TextTest, EntryChecksAndTheClipWindow) {
    FONTOBJ* font = Font(u"DejaVu Sans Mono", -100);
    STROBJ* string = Text(font, u"A", {100, 900});
    // The last error is cleared before each call, so the code read afterwards comes from that call
    // and not from an earlier one.
    SetLastError(0);
    EXPECT_FALSE(
        DrvTextOut(&surface, nullptr, font, clip, nullptr, nullptr, black, white, nullptr, 0x0D0D));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_FALSE(DrvTextOut(&surface, string, font, nullptr, nullptr, nullptr, black, white,
                            nullptr, 0x0D0D));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(Taken(), "");
    // Labels are made of the string's characters: a string without them is refused.
    STROBJ* bare = TzGdiCreateString(string->pgp, string->cGlyphs, nullptr);
    strings_.push_back(bare);
    EXPECT_FALSE(Draw(bare, font));
    EXPECT_EQ(Count(Taken(), ";LB"), 0u);
    // A rectangle clip sets the window, drawn or not; another clip removes it.
    clip->iDComplexity = DC_RECT;
    // Top and bottom trade places on the plotter: 1000 - 900 = 100 is the lower edge and 1000 - 20
    // = 980 the upper.
    clip->rclBounds = {10, 20, 500, 900};
    ASSERT_TRUE(Draw(string, font));
    EXPECT_EQ(Taken().rfind(";IW10,100,500,980", 0), 0u);
    clip->iDComplexity = DC_COMPLEX;
    ASSERT_TRUE(Draw(string, font));
    // IW without numbers removes the window set by the call before. A window left in place would
    // cut off later drawing.
    EXPECT_EQ(Taken().rfind(";IW;", 0), 0u);
}

TEST_F(TextTest, StringWithoutPositionsIsEnumerated) {
    FONTOBJ* font = Font(u"DejaVu Sans Mono", -100);
    STROBJ* string = Text(font, u"AB", {100, 900});
    // With no position array in the string the driver must fetch the glyphs by enumeration. The
    // second character must still land at 160, the "?i" of the ASCII test.
    string->pgp = nullptr;
    ASSERT_TRUE(Draw(string, font));
    const std::string bytes = Taken();
    EXPECT_EQ(Count(bytes, ";LB"), 2u);
    EXPECT_NE(bytes.find(";PE7<=?iGe"), std::string::npos);
}

TEST_F(TextTest, MethodByTheOutputMethodAndTheFontKind) {
    struct Case {
        DWORD outputMethod;
        FLONG fontType;
        tzvector::TextMethod method;
    };
    using tzvector::TextMethod;
    // Among these rows the font kind matters only for 0x8100, where raster fonts become bitmaps
    // and the others labels. The last row shows that the top bit of the value does not change the
    // choice.
    const Case kCases[] = {
        {0x8300, FO_TYPE_TRUETYPE, TextMethod::Labels},
        {0x8300, FO_TYPE_RASTER, TextMethod::Labels},
        {0x8200, FO_TYPE_RASTER, TextMethod::Labels},
        {0x8100, FO_TYPE_RASTER, TextMethod::Bitmaps},
        {0x8100, FO_TYPE_TRUETYPE, TextMethod::Labels},
        {0x8100, FO_TYPE_DEVICE, TextMethod::Labels},
        {0x8000, FO_TYPE_TRUETYPE, TextMethod::Outlines},
        {0x8000, FO_TYPE_RASTER, TextMethod::Outlines},
        {0x80008000, FO_TYPE_TRUETYPE, TextMethod::Outlines},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.outputMethod) + " " + std::to_string(c.fontType));
        FONTOBJ font = {};
        font.flFontType = c.fontType;
        EXPECT_EQ(tzvector::ChooseTextMethod(c.outputMethod, &font), c.method);
    }
}

TEST_F(TextTest, BitmapFontAsOnePictureTransparentOrMergedForWhite) {
    FONTOBJ* font = Font(u"DejaVu Sans Mono", -100);
    font->flFontType = FO_TYPE_RASTER; // its glyph bits stand for a bitmap font's
    STROBJ* string = Text(font, u"AB", {100, 900});
    dev->outputMethod = 0x8100;
    ASSERT_TRUE(Draw(string, font));
    const std::string black = Taken();
    EXPECT_EQ(Count(black, ";LB"), 0u);
    EXPECT_EQ(Count(black, "\x1b*p0P"), 1u);
    // One start and one end of the raster data mean that both characters share a single picture
    // instead of getting one each.
    EXPECT_EQ(Count(black, "\x1b*p1P"), 1u);
    EXPECT_EQ(Count(black, "\x1b*v0N"), 1u); // transparent white
    EXPECT_EQ(Count(black, "\x1b*rC"), 1u);
    EXPECT_EQ(Count(black, ";MC"), 0u);
    ASSERT_TRUE(
        DrvTextOut(&surface, string, font, clip, nullptr, nullptr, white, white, nullptr, 0x0D0D));
    const std::string light = Taken();
    // White text cannot be drawn with white as the transparent colour. 238 is 0xEE, source OR
    // destination: white source bits turn the page white and black ones leave it as it was.
    EXPECT_EQ(Count(light, ";MC1,238"), 1u);
    EXPECT_EQ(Count(light, "\x1b*v1N"), 1u);
    // A picture too large for memory is written as labels.
    STROBJ* wide = Text(font, u"A", {100, 900});
    // The background is 0x40000 pixels each way, 2^36 in all, or 8 GiB even at one bit a pixel.
    // The failed allocation must lead to a label, not to missing text.
    wide->rclBkGround = {0, 0, 0x40000, 0x40000};
    ASSERT_TRUE(Draw(wide, font));
    EXPECT_EQ(Count(Taken(), ";LB"), 1u);
}

TEST_F(TextTest, ARealBitmapFaceGoesOutAsItsPicture) {
    FONTOBJ* font = Font(u"Fixed", -13);
    // The face has to be raster on its own here, as the test does not overwrite the font type.
    ASSERT_EQ(font->flFontType & FO_TYPE_RASTER, FLONG(FO_TYPE_RASTER));
    STROBJ* string = Text(font, u"Fixed", {100, 900});
    dev->outputMethod = 0x8100;
    ASSERT_TRUE(Draw(string, font));
    const std::string bytes = Taken();
    EXPECT_EQ(Count(bytes, ";LB"), 0u);
    EXPECT_EQ(Count(bytes, "\x1b*r3A"), 1u);
    EXPECT_EQ(Count(bytes, "\x1b*rC"), 1u);
}

TEST_F(TextTest, OutlinesFillEachGlyphInPolygonMode) {
    FONTOBJ* font = Font(u"DejaVu Sans", -100);
    // "A" has an outer contour and a counter, the blank none.
    STROBJ* string = Text(font, u"A A", {100, 900});
    dev->outputMethod = 0x8000;
    // Copied before drawing, because the polygon's points must not show in the pen state that
    // later commands rely on.
    const PenState before = dev->writer.pen;
    ASSERT_TRUE(Draw(string, font));
    const std::string bytes = Taken();
    EXPECT_EQ(bytes.rfind(";PC1,0,0,0;SP1;PM0;PE7<=", 0), 0u);
    EXPECT_EQ(Count(bytes, ";PM0"), 2u);
    // Each A has two contours: PM1 closes the first and PM2 ends the polygon with the second, so
    // there is one of each per A. The blank between them must not open a polygon at all.
    EXPECT_EQ(Count(bytes, ";PM1"), 2u);
    EXPECT_EQ(Count(bytes, ";PM2;FTFP"), 2u);
    EXPECT_EQ(Count(bytes, ";LB"), 0u);
    EXPECT_EQ(bytes.substr(bytes.size() - 9), ";PM2;FTFP");
    EXPECT_EQ(dev->writer.pen.lastAction, before.lastAction);
    EXPECT_EQ(dev->writer.pen.position.x, before.position.x);
    EXPECT_EQ(dev->writer.pen.peClosed, 1);
}

} // namespace
