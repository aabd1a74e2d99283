// The real TZ455DAT as its callers see it: loaded by path, table functions resolved by name.
#include <windows.h>

#include <gtest/gtest.h>

#include "jobdevmode.h"
#include "loadedmodule.h"
#include "modules.h"
#include "tz455dat.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using DataModuleExports = tztest::LoadedDataModule;

TEST_F(DataModuleExports, CallsTableFunctionsByName) {
    const auto printerInfo = Resolve<PFN_xRtlPrinterInfo>("xRtlPrinterInfo");
    const auto mediaSearch = Resolve<PFN_xRtlMediaSearch>("xRtlMediaSearch");
    const auto paperEnum = Resolve<PFN_xRtlPaperEnum>("xRtlPaperEnum");
    const auto gdiResolutions = Resolve<PFN_xRtlGdiDPIEnum>("xRtlGdiDPIEnum");
    // Resolve only records a failure and carries on, so the test must stop here before it calls a
    // null pointer.
    ASSERT_TRUE(printerInfo && mediaSearch && paperEnum && gdiResolutions);

    PrinterInfoRec info{};
    EXPECT_EQ(printerInfo(&info), 1);
    EXPECT_EQ(info.version, 0x300u);
    MediaRec media{};
    // The value searched for, 0x320, is not the code of the record it finds, 0x120.
    EXPECT_EQ(mediaSearch(0x320, &media), 1);
    EXPECT_EQ(media.code, 0x120);
    PaperRec paper{};
    // An index of -1 is accepted and answers with paper code 261.
    EXPECT_EQ(paperEnum(-1, &paper), 1);
    EXPECT_EQ(paper.paperCode, 261);
    WORD resolutions[9] = {};
    // With room for 8 of the 9 resolutions the call returns 0 and not a partial count.
    EXPECT_EQ(gdiResolutions(resolutions, 8), 0);
    EXPECT_EQ(gdiResolutions(resolutions, 9), 9);
    EXPECT_EQ(resolutions[8], 1440);
}

TEST_F(DataModuleExports, BuildsSentenceAndFindsColourTable) {
    const auto sentence = Resolve<PFN_xRtlMPMsentence>("xRtlMPMsentence");
    const auto lookUp = Resolve<PFN_xRtlLookUpTblSearch>("xRtlLookUpTblSearch");
    ASSERT_TRUE(sentence && lookUp);

    DriverDevmode job = tztest::DefaultJob();
    job.PrintMode = tztest::kHostMemory;
    const std::string expected =
        "\aKesto_PM;*ID105;*TM1;*RM1,1;*SF0;*PR4;*CM7;*SC2,,,,720,1;*NS-1,,0;*LY0,2,,;*CB1;"
        "*ST,,1;*DN2;*HM0,1;*MR2,0;*RO0;*MG0;*RP0,1;*IP11,1;*EF0;*PN-1,0,0;*TL1;*SL1000;"
        "*MP0,0,100,100,100,100;";
    // Without a buffer the call returns the size it needs, counting the terminating zero.
    const INT size = sentence(nullptr, 0, &job.dm);
    ASSERT_EQ(size, static_cast<INT>(expected.size()) + 1);
    // The filler is not zero, so the comparison below proves that the function wrote the
    // terminator itself.
    std::string text(static_cast<std::size_t>(size), '\x7f');
    EXPECT_EQ(sentence(text.data(), size, &job.dm), size);
    EXPECT_EQ(text, expected + '\0');

    // Index 8 with recipe 3597 must give the same block, 3461, through the loaded module as in the
    // direct lookup test.
    job.QltMode.resolutionIndex = 8;
    job.Recipe.id = 3597;
    LutRef ref{};
    EXPECT_EQ(lookUp(&job.dm, 1440, &ref), 1);
    EXPECT_EQ(ref.resourceId, 3461u);
    EXPECT_EQ(ref.size, 2216u);
}

#ifdef _WIN32
// Reads the names from the export directory of the loaded image. The module handle is the address
// the image is mapped at, and the offsets in its headers are relative to that address, so each is
// added to base. Functions exported by ordinal alone have no entry in the name table and are not
// found here.
std::vector<std::string> ExportedNames(HMODULE module) {
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    std::vector<std::string> found;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        // The table holds offsets to zero-terminated strings, which are copied so that the list
        // does not depend on the module staying loaded.
        found.emplace_back(reinterpret_cast<const char*>(base + names[i]));
    }
    return found;
}

TEST_F(DataModuleExports, ExportsExactlyTheTableFunctions) {
    std::vector<std::string> expected = {
        "DllMain",          "xRtlPrinterInfo",     "xRtlGdiDPIEnum",    "xRtlDevDPIEnum",
        "xRtlQltModeQuery", "xRtlQltModeEnum",     "xRtlQltModeSearch", "xRtlMediaQuery",
        "xRtlMediaEnum",    "xRtlMediaSearch",     "xRtlPtypeQuery",    "xRtlPtypeEnum",
        "xRtlPtypeSearch",  "xRtlMarginQuery",     "xRtlMarginEnum",    "xRtlMarginSearch",
        "xRtlPaperQuery",   "xRtlPaperEnum",       "xRtlCCRmQuery",     "xRtlCCRmEnum",
        "xRtlCCRmSearch",   "xRtlLookUpTblSearch", "xRtlMPMsentence",
    };
    std::vector<std::string> found = ExportedNames(module_);
    // Both lists are sorted because the expected one is grouped by table. Comparing them whole
    // catches an extra export as well as a missing one.
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}
#endif

} // namespace
