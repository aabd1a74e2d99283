// Builds driver DEVMODEs with the data module the build produced, and reads and writes their
// fields at the offsets the record documents (independently of the driver's own structs).
#pragma once

#include "tzdataaccess/devmode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace devmodetest {

using Devmode = std::unique_ptr<DriverDevmode>;
using Text = std::basic_string<WCHAR>;

// A field of the DEVMODE: byte offset from its start, width in bytes, signedness.
struct Field {
    size_t offset;
    int size;
    bool isSigned;
};

LONGLONG Get(const DriverDevmode& devmode, Field field);
void Put(DriverDevmode& devmode, Field field, LONGLONG value);

// The registered setting of list m, slot i at record offset `offset`.
Field SettingField(int m, int i, size_t offset, int size, bool is_signed = true);

Text Wide(const char* text);
Text TextOf(const WCHAR* text);

class DevmodeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // The data module's printer information, before the builder changed it.
    static const PrinterInfoRec& Info();

    struct Result {
        Devmode devmode;
        INT built;
        PrinterInfoRec info; // as the builder left it
    };
    // BuildDevmodeFrom with fresh printer information and a fresh forms list.
    static Result BuildFrom(const DEVMODEW* in, const DEVMODEW* stored);
    // The built DEVMODE, expecting success.
    static Devmode Build(const DriverDevmode* in, const DriverDevmode* stored);
    // The record built from nothing: every setting at its default.
    static Devmode Defaults();
    static Devmode Copy(const DriverDevmode& devmode);
};

} // namespace devmodetest
