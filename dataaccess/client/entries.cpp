// Entry points by name, one wrapper per table function, and the name fill of the records.
#include "tzdataaccess/client.h"

#include "client/state.h"

namespace tzaccess {
namespace {

// String ids of the entry-point names in the linking module.
enum EntryId : UINT {
    kPrinterInfo = 0,
    kMediaQuery = 1,
    kMediaEnum = 2,
    kMediaSearch = 3,
    kPtypeQuery = 4,
    kPtypeEnum = 5,
    kPtypeSearch = 6,
    kMarginQuery = 7,
    kMarginEnum = 8,
    kMarginSearch = 9,
    kPaperQuery = 17,
    kPaperEnum = 18,
    kGdiDpiEnum = 21,
    kMpmSentence = 22,
    kQltModeQuery = 23,
    kQltModeEnum = 24,
    kQltModeSearch = 25,
    kLookUpTblSearch = 26,
    kCCRmQuery = 27,
    kCCRmEnum = 28,
    kCCRmSearch = 29,
    kDevDpiEnum = 30,
};

// Entry-point names are ANSI, at most 259 characters.
constexpr int kNameCapacity = 260;

// The cached entry point, resolved on first use. Called with the lock held.
FARPROC Entry(UINT id) {
    std::atomic<FARPROC>& cached = State().entries[id];
    FARPROC entry = cached.load(std::memory_order_relaxed);
    if (entry == nullptr) {
        entry = Resolve(id);
        cached.store(entry, std::memory_order_relaxed);
    }
    return entry;
}

// Calls the entry point under the lock; 0 when it cannot be resolved.
template <typename Function, typename... Args>
INT Call(UINT id, Args... args) {
    ClientLock lock;
    FARPROC entry = Entry(id);
    if (entry == nullptr) {
        return 0;
    }
    return reinterpret_cast<Function>(reinterpret_cast<void*>(entry))(args...);
}

// Where each record keeps the string id of its name.
DWORD NameId(const QltModeRec& record) {
    return record.nameId;
}
DWORD NameId(const MediaRec& record) {
    return record.nameId;
}
DWORD NameId(const MarginRec& record) {
    return record.id;
}
DWORD NameId(const PtypeRec& record) {
    return record.id;
}
DWORD NameId(const CCRmRec& record) {
    return record.id;
}

// Enum and Search: on success the record's name comes from the data module's strings. A name
// string the data module lacks is a broken installation: the record is not found rather than
// shown and printed without its name.
template <typename Function, typename Record, typename Key>
INT CallNamed(UINT id, Key key, Record* record) {
    ClientLock lock;
    if (Call<Function>(id, key, record) == 0) {
        return 0;
    }
    if (record != nullptr && DataString(NameId(*record), record->name, kTzNameLength) <= 0) {
        return 0;
    }
    return 1;
}

FormRec FormFromPaper(const PaperRec& paper) {
    FormRec form{};
    form.placement = paper.placement;
    form.width = paper.width;
    form.length = paper.length;
    form.marginTop = paper.margins[0];
    form.marginBottom = paper.margins[1];
    form.marginLeft = paper.margins[2];
    form.marginRight = paper.margins[3];
    form.kind = paper.kind;
    form.paperCode = paper.paperCode;
    return form;
}

} // namespace

FARPROC Resolve(UINT name_id) {
    ClientLock lock;
    ClientState& state = State();
    const HMODULE strings = state.string_module.load(std::memory_order_relaxed);
    if (state.data_module == nullptr || strings == nullptr || name_id >= kEntryCount) {
        return nullptr;
    }
    CHAR name[kNameCapacity] = {};
    if (LoadStringA(strings, name_id, name, kNameCapacity) <= 0) {
        return nullptr;
    }
    return GetProcAddress(state.data_module, name);
}

INT PrinterInfo(PrinterInfoRec* info) {
    return Call<PFN_xRtlPrinterInfo>(kPrinterInfo, info);
}

INT GdiDpiEnum(WORD* entries, INT capacity) {
    return Call<PFN_xRtlGdiDPIEnum>(kGdiDpiEnum, entries, capacity);
}

INT DevDpiEnum(WORD* entries, INT capacity) {
    return Call<PFN_xRtlDevDPIEnum>(kDevDpiEnum, entries, capacity);
}

INT QltModeQuery() {
    return Call<PFN_xRtlQltModeQuery>(kQltModeQuery);
}

INT QltModeEnum(LONG row, QltModeRec* record) {
    return CallNamed<PFN_xRtlQltModeEnum>(kQltModeEnum, row, record);
}

INT QltModeSearch(LONG resolution_index, QltModeRec* record) {
    return CallNamed<PFN_xRtlQltModeSearch>(kQltModeSearch, resolution_index, record);
}

INT MediaQuery() {
    return Call<PFN_xRtlMediaQuery>(kMediaQuery);
}

INT MediaEnum(LONG row, MediaRec* record) {
    return CallNamed<PFN_xRtlMediaEnum>(kMediaEnum, row, record);
}

INT MediaSearch(WORD media_code, MediaRec* record) {
    return CallNamed<PFN_xRtlMediaSearch>(kMediaSearch, media_code, record);
}

INT PtypeQuery() {
    return Call<PFN_xRtlPtypeQuery>(kPtypeQuery);
}

INT PtypeEnum(LONG row, PtypeRec* record) {
    return CallNamed<PFN_xRtlPtypeEnum>(kPtypeEnum, row, record);
}

INT PtypeSearch(DWORD id, PtypeRec* record) {
    return CallNamed<PFN_xRtlPtypeSearch>(kPtypeSearch, id, record);
}

INT MarginQuery() {
    return Call<PFN_xRtlMarginQuery>(kMarginQuery);
}

INT MarginEnum(LONG row, MarginRec* record) {
    return CallNamed<PFN_xRtlMarginEnum>(kMarginEnum, row, record);
}

INT MarginSearch(DWORD id, MarginRec* record) {
    return CallNamed<PFN_xRtlMarginSearch>(kMarginSearch, id, record);
}

INT PaperQuery() {
    return Call<PFN_xRtlPaperQuery>(kPaperQuery);
}

INT PaperEnum(LONG row, FormRec* form) {
    if (form == nullptr) {
        return 0;
    }
    ClientLock lock;
    PaperRec paper{};
    if (Call<PFN_xRtlPaperEnum>(kPaperEnum, row, &paper) == 0) {
        return 0;
    }
    FormRec named = FormFromPaper(paper);
    if (DataString(paper.nameId, named.name, kFormNameLength) <= 0) {
        return 0;
    }
    *form = named;
    return 1;
}

INT CCRmQuery() {
    return Call<PFN_xRtlCCRmQuery>(kCCRmQuery);
}

INT CCRmEnum(LONG row, CCRmRec* record) {
    return CallNamed<PFN_xRtlCCRmEnum>(kCCRmEnum, row, record);
}

INT CCRmSearch(DWORD id, CCRmRec* record) {
    return CallNamed<PFN_xRtlCCRmSearch>(kCCRmSearch, id, record);
}

INT LookUpTblSearch(const DEVMODEW* devmode, WORD device_resolution, LutRef* ref) {
    return Call<PFN_xRtlLookUpTblSearch>(kLookUpTblSearch, devmode, device_resolution, ref);
}

INT MpmSentence(CHAR* buffer, INT capacity, const DEVMODEW* devmode) {
    return Call<PFN_xRtlMPMsentence>(kMpmSentence, buffer, capacity, devmode);
}

} // namespace tzaccess
