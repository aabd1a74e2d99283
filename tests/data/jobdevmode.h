// A driver job DEVMODE for the data module's tests: the builder's defaults in the fields the
// data module reads, set by offset from the driver's DEVMODE layout.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstring>

namespace tztest {

template <class T>
struct Field {
    std::size_t offset;
};

namespace dm {
constexpr Field<WORD> kSize{68};
constexpr Field<WORD> kDriverExtra{70};
constexpr Field<SHORT> kCopies{86};
constexpr Field<SHORT> kDefaultSource{88};
constexpr Field<SHORT> kColor{92};
constexpr Field<DWORD> kPrintMode{220};
constexpr Field<DWORD> kColorSetting{224};
constexpr Field<DWORD> kPaperType{228};
constexpr Field<DWORD> kDryingOn{368};
constexpr Field<WORD> kDryingTime{372};
constexpr Field<DWORD> kMarginId{376 + 4};
constexpr Field<DWORD> kMarginType{376 + 144};
constexpr Field<LONG> kResolutionIndex{528};
constexpr Field<SHORT> kDeviceResolution{672};
constexpr Field<DWORD> kCoordinateUnit{684};
constexpr Field<DWORD> kMirrorOff{736};
constexpr Field<DWORD> kRecipe{740};
constexpr Field<SHORT> kDensityK{900};
constexpr Field<SHORT> kDensityC{902};
constexpr Field<SHORT> kDensityM{904};
constexpr Field<SHORT> kDensityY{906};
constexpr Field<DWORD> kRotate{916};
constexpr Field<DWORD> kEffectiveScale{940};
constexpr Field<DWORD> kPassIndex{944};
constexpr Field<DWORD> kUniDirectional{948};
constexpr Field<DWORD> kTopFeedOn{952};
constexpr Field<DWORD> kTopFeedLength{956};
constexpr Field<SHORT> kVariableDot{23166};
constexpr Field<SHORT> kLineQuality{23168};
constexpr Field<DWORD> kQrtEnabled{23172};
constexpr Field<DWORD> kQrtTool{23176};
constexpr Field<SHORT> kEffect{23180};

constexpr std::size_t kRecordSize = 23184;

// PrintMode values: the host or the plotter rasterises.
constexpr DWORD kHostMemory = 0x241;
constexpr DWORD kPlotterMemory = 0x242;
} // namespace dm

class JobDevmode {
public:
    JobDevmode() {
        Set(dm::kSize, WORD{220});
        Set(dm::kDriverExtra, WORD{22964});
        Set(dm::kCopies, SHORT{1});
        Set(dm::kDefaultSource, SHORT{0x120});
        Set(dm::kColor, SHORT{2});
        Set(dm::kPrintMode, dm::kPlotterMemory);
        Set(dm::kColorSetting, DWORD{0x202});
        Set(dm::kPaperType, DWORD{1286});
        Set(dm::kDryingTime, WORD{30});
        Set(dm::kMarginId, DWORD{268});
        Set(dm::kMarginType, DWORD{1});
        Set(dm::kResolutionIndex, LONG{4});
        Set(dm::kDeviceResolution, SHORT{720});
        Set(dm::kCoordinateUnit, DWORD{0x4000000});
        Set(dm::kMirrorOff, DWORD{1});
        Set(dm::kRecipe, DWORD{3595});
        Set(dm::kDensityK, SHORT{70});
        Set(dm::kDensityC, SHORT{60});
        Set(dm::kDensityM, SHORT{60});
        Set(dm::kDensityY, SHORT{60});
        Set(dm::kEffectiveScale, DWORD{100});
        Set(dm::kTopFeedLength, DWORD{10});
        Set(dm::kLineQuality, SHORT{1});
    }

    template <class T>
    void Set(Field<T> field, T value) {
        std::memcpy(bytes_.data() + field.offset, &value, sizeof value);
    }

    const DEVMODEW* get() const { return reinterpret_cast<const DEVMODEW*>(bytes_.data()); }

private:
    alignas(8) std::array<BYTE, dm::kRecordSize> bytes_{};
};

} // namespace tztest
