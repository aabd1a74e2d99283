// DrvConvertDevMode: a DEVMODE of another layout into this one's, and the driver's own
// DEVMODE built for the printer.
#include "uimodule.h"

#include <cstddef>
#include <cstring>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;
using tzuitest::WString;

// Fills the output buffers, so that a byte the driver wrote, or failed to write, shows up in a
// comparison.
constexpr BYTE kUntouched = 0xCD;

// The needed size is both input and output of the call: it goes in as the size of the output
// buffer and comes back as the driver left it.
struct Outcome {
    BOOL done;
    LONG needed;
    DWORD error;
};

class ConvertTest : public tzuitest::UiModuleTest {
protected:
    // Without a printer the driver gets a null name, which CDM_CONVERT accepts and the building
    // modes refuse.
    Outcome Convert(tztest::TestPrinter* printer, DEVMODEW* in, DEVMODEW* out, LONG needed,
                    DWORD mode) {
        WString name = printer != nullptr ? printer->name() : WString();
        // A marker no test expects, so an error left over from an earlier call cannot pass for the
        // one under test.
        SetLastError(0xdeadbeef);
        const BOOL done = ui_.DrvConvertDevMode(printer != nullptr ? name.data() : nullptr, in, out,
                                                &needed, mode);
        // Braces evaluate from left to right, and the error is read before the local name is
        // destroyed, so nothing in between can replace it.
        return {done, needed, GetLastError()};
    }

    // A DEVMODE of `size` public and `extra` private bytes, each byte its own offset's low
    // byte plus `seed`.
    static DevmodeBuffer Patterned(WORD size, WORD extra, BYTE seed) {
        DevmodeBuffer buffer(size + extra);
        for (size_t i = 0; i < buffer.size(); ++i) {
            // With seed 1 for the input and 100 for the output, bytes at the same offset differ by
            // 99, so a copied byte cannot be mistaken for one left alone.
            buffer[i] = static_cast<BYTE>(i + seed);
        }
        auto* devmode = reinterpret_cast<DEVMODEW*>(buffer.data());
        // The two sizes overwrite the pattern, as the driver finds the private part by them.
        devmode->dmSize = size;
        devmode->dmDriverExtra = extra;
        return buffer;
    }
};

TEST_F(ConvertTest, RefusesAMissingSizeAndUnknownModes) {
    tztest::TestPrinter& printer = Printer();
    WString name = printer.name();
    DevmodeBuffer out(kTzDevmodeSize);
    // Calls the driver directly, because Convert always passes a size pointer.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(ui_.DrvConvertDevMode(name.data(), nullptr,
                                       reinterpret_cast<DEVMODEW*>(out.data()), nullptr,
                                       CDM_DRIVER_DEFAULT));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // 3 is CDM_CONVERT and CDM_CONVERT351 together, so the modes are single choices and not flags
    // to combine.
    for (DWORD mode : {0u, 3u, 8u}) {
        SCOPED_TRACE(mode);
        const Outcome outcome = Convert(&printer, nullptr, reinterpret_cast<DEVMODEW*>(out.data()),
                                        kTzDevmodeSize, mode);
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.error, DWORD(ERROR_INVALID_PARAMETER));
    }
}

// A buffer that is too small and one that is missing get the same answer: failure,
// ERROR_INSUFFICIENT_BUFFER and the whole size to allocate. A caller can thus ask first and build
// on a second call.
TEST_F(ConvertTest, AsksForAWholeDevmodeBeforeBuildingOne) {
    tztest::TestPrinter& printer = Printer();
    DevmodeBuffer out(100, kUntouched);
    for (DWORD mode : {DWORD(CDM_DRIVER_DEFAULT), DWORD(CDM_CONVERT351)}) {
        SCOPED_TRACE(mode);
        const Outcome small =
            Convert(&printer, nullptr, reinterpret_cast<DEVMODEW*>(out.data()), 100, mode);
        EXPECT_FALSE(small.done);
        EXPECT_EQ(small.needed, LONG(kTzDevmodeSize));
        EXPECT_EQ(small.error, DWORD(ERROR_INSUFFICIENT_BUFFER));
        // Not even the 100 bytes that would fit are written.
        EXPECT_EQ(out, DevmodeBuffer(100, kUntouched));
        const Outcome none = Convert(&printer, nullptr, nullptr, kTzDevmodeSize, mode);
        EXPECT_FALSE(none.done);
        EXPECT_EQ(none.needed, LONG(kTzDevmodeSize));
        EXPECT_EQ(none.error, DWORD(ERROR_INSUFFICIENT_BUFFER));
    }
}

TEST_F(ConvertTest, BuildsTheDriverDefaultWithoutThePrintersStoredDevmode) {
    tztest::TestPrinter& printer = Printer();
    DevmodeBuffer defaults = Devmode(printer);
    DevmodeBuffer out(kTzDevmodeSize, kUntouched);
    const Outcome outcome = Convert(&printer, nullptr, reinterpret_cast<DEVMODEW*>(out.data()),
                                    kTzDevmodeSize, CDM_DRIVER_DEFAULT);
    ASSERT_TRUE(outcome.done) << outcome.error;
    EXPECT_EQ(outcome.needed, LONG(kTzDevmodeSize));
    const DEVMODEW& dm = AsDriver(out).dm;
    EXPECT_EQ(dm.dmSpecVersion, kTzDevmodeSpecVersion);
    EXPECT_EQ(dm.dmDriverVersion, kTzDevmodeDriverVersion);
    EXPECT_EQ(dm.dmSize, kTzPublicSize);
    EXPECT_EQ(dm.dmDriverExtra, kTzDriverExtra);
    EXPECT_EQ(out, defaults) << "the printer's DEVMODE, made by the driver, is its default";
}

TEST_F(ConvertTest, BuildsFromAnOlderDevmodeValidatingItsSettings) {
    tztest::TestPrinter& printer = Printer();
    DevmodeBuffer in = Devmode(printer);
    // 401 is outside what the driver accepts and comes back as 100, not as the nearest limit. The
    // valid copies and orientation beside it survive, so one bad field does not discard the rest.
    AsDriver(in).dm.dmScale = 401;
    AsDriver(in).dm.dmCopies = 7;
    AsDriver(in).dm.dmOrientation = DMORIENT_LANDSCAPE;
    DevmodeBuffer out(kTzDevmodeSize, kUntouched);
    const Outcome outcome =
        Convert(&printer, &AsDriver(in).dm, reinterpret_cast<DEVMODEW*>(out.data()), kTzDevmodeSize,
                CDM_CONVERT351);
    ASSERT_TRUE(outcome.done) << outcome.error;
    EXPECT_EQ(outcome.needed, LONG(kTzDevmodeSize));
    EXPECT_EQ(AsDriver(out).dm.dmScale, 100);
    EXPECT_EQ(AsDriver(out).dm.dmCopies, 7);
    EXPECT_EQ(AsDriver(out).dm.dmOrientation, DMORIENT_LANDSCAPE);
}

// Building needs a printer: the full-sized buffer rules out the size as the reason for the
// refusal.
TEST_F(ConvertTest, RefusesToBuildForAnUnknownPrinter) {
    DevmodeBuffer out(kTzDevmodeSize);
    const Outcome outcome = Convert(nullptr, nullptr, reinterpret_cast<DEVMODEW*>(out.data()),
                                    kTzDevmodeSize, CDM_DRIVER_DEFAULT);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.error, DWORD(ERROR_INVALID_PARAMETER));
}

// Sizes, versions and the ICM method are the output's own; the parts are copied as far as
// both have them.
TEST_F(ConvertTest, CopiesWhatBothLayoutsHave) {
    // The sizes are those of the public and private parts on either side. The last case shares 156
    // public and 20 private bytes, so it reports 176.
    struct Case {
        const char* what;
        WORD in_size, in_extra, out_size, out_extra;
    };
    const Case cases[] = {
        {"shorter private part", 220, 100, 220, kTzDriverExtra},
        {"longer private part", 220, kTzDriverExtra + 40, 220, kTzDriverExtra},
        {"longer public part", 240, 300, 220, kTzDriverExtra},
        {"older, shorter DEVMODE without ICM fields", 220, 300, 156, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DevmodeBuffer in = Patterned(c.in_size, c.in_extra, 1);
        DevmodeBuffer out = Patterned(c.out_size, c.out_extra, 100);
        const DevmodeBuffer before = out;
        const Outcome outcome =
            Convert(nullptr, reinterpret_cast<DEVMODEW*>(in.data()),
                    reinterpret_cast<DEVMODEW*>(out.data()), LONG(out.size()), CDM_CONVERT);
        ASSERT_TRUE(outcome.done) << outcome.error;
        const WORD public_bytes = std::min(c.in_size, c.out_size);
        const WORD private_bytes = std::min(c.in_extra, c.out_extra);
        EXPECT_EQ(outcome.needed, public_bytes + private_bytes);
        ASSERT_EQ(out.size(), before.size()) << "resized";
        for (size_t i = 0; i < out.size(); ++i) {
            // The first range covers the two versions and the two sizes, the second the ICM
            // method. They describe the output's layout, so the input's values must not replace
            // them.
            const bool own =
                (i >= offsetof(DEVMODEW, dmSpecVersion) && i < offsetof(DEVMODEW, dmFields)) ||
                (i >= offsetof(DEVMODEW, dmICMMethod) && i < offsetof(DEVMODEW, dmICMIntent));
            BYTE expected = before[i];
            if (i < public_bytes && !own) {
                expected = in[i];
            } else if (i >= c.out_size && i < c.out_size + private_bytes) {
                // The private part moves with the end of the public one: going from 240 public
                // bytes to 220, output byte 220 comes from input byte 240, and input bytes 220 to
                // 239 are dropped. Bytes past the shared parts keep their old values.
                expected = in[c.in_size + (i - c.out_size)];
            }
            ASSERT_EQ(out[i], expected) << "offset " << i;
        }
    }
}

TEST_F(ConvertTest, RefusesToConvertIntoLessThanTheOutputsSize) {
    DevmodeBuffer in = Patterned(220, 100, 1);
    DevmodeBuffer out = Patterned(220, 100, 100);
    const DevmodeBuffer before = out;
    // The output describes 220 + 100 = 320 bytes, so 319 is one short. The call must fail before
    // it writes anything; the calls below pass 320, so there it is the missing input or output
    // that is refused.
    const Outcome outcome = Convert(nullptr, reinterpret_cast<DEVMODEW*>(in.data()),
                                    reinterpret_cast<DEVMODEW*>(out.data()), 319, CDM_CONVERT);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.error, DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(out, before);
    EXPECT_FALSE(
        Convert(nullptr, nullptr, reinterpret_cast<DEVMODEW*>(out.data()), 320, CDM_CONVERT).done);
    EXPECT_FALSE(
        Convert(nullptr, reinterpret_cast<DEVMODEW*>(in.data()), nullptr, 320, CDM_CONVERT).done);
}

} // namespace
