/*
 * Builds a complete driver DEVMODE by filling a zeroed record step by step from an incoming
 * DEVMODE, a stored one and defaults. BuildDevmode gets the stored one through the printer handle
 * and passes it to BuildDevmodeFrom, where later steps read what earlier ones left in the output
 * or the printer info. The result is 0 when out or info is null or no forms could be built.
 */
#include "tzdataaccess/devmode.h"

#include "paper.h"
#include "private.h"
#include "public.h"
#include "sources.h"

#include <cstring>

namespace tzaccess {
namespace {

constexpr LONG kMaxPaperLength = 180000;
constexpr LONG kMaxPaperLength16Bit = 32760; // page coordinates must stay within 16 bits

void StartRecord(DriverDevmode& out, LPCWSTR device_name) {
    std::memset(&out, 0, sizeof out);
    if (device_name != nullptr) {
        // Always terminated: at most CCHDEVICENAME - 1 characters.
        for (int i = 0; i < CCHDEVICENAME - 1 && device_name[i] != 0; ++i) {
            out.dm.dmDeviceName[i] = device_name[i];
        }
    }
    out.dm.dmSpecVersion = kTzDevmodeSpecVersion;
    out.dm.dmDriverVersion = kTzDevmodeDriverVersion;
    out.dm.dmSize = kTzPublicSize;
    out.dm.dmDriverExtra = kTzDriverExtra;
}

} // namespace

INT BuildDevmodeFrom(DriverDevmode* out, const DEVMODEW* in, const DEVMODEW* stored,
                     LPCWSTR device_name, PrinterInfoRec* info, FormsList* forms) {
    if (out == nullptr || info == nullptr) {
        return 0;
    }
    const StoredDevmode stored_copy(stored);
    const IncomingDevmode incoming(in);
    const DriverDevmode* const stored_record = stored_copy.Get();
    const DEVMODEW* const stored_public = stored_record != nullptr ? &stored_record->dm : nullptr;

    StartRecord(*out, device_name);
    // Comes before the private part because the margin choice there reads dmDefaultSource from
    // out.
    TakePublicPart(*out, incoming.Public(), stored_public, *info);
    TakePrivatePart(*out, incoming.Private(), stored_record, *info);
    // PrintMode is settled by now, and ChoosePaper measures sizes against this limit: a user size
    // 40000 long can pass in other modes but not in 16-bit mode.
    info->maxPaperLength =
        (out->PrintMode & kTzMode16Bit) != 0 ? kMaxPaperLength16Bit : kMaxPaperLength;
    const INT chosen =
        ChoosePaper(*out, incoming.Public(), incoming.Private(), stored_record, *info, forms);
    SetDataResolution(out);
    return chosen;
}

INT BuildDevmode(DriverDevmode* out, const DEVMODEW* in, HANDLE printer, LPCWSTR device_name,
                 PrinterInfoRec* info, FormsList* forms, BOOL use_stored) {
    if (out == nullptr) {
        return 0;
    }
    const PrinterInfo2 printer_info(use_stored != FALSE ? printer : nullptr);
    return BuildDevmodeFrom(out, in, printer_info.Devmode(), device_name, info, forms);
}

} // namespace tzaccess
