/*
 * Writes paper names into fixed-size slots and decides which user-defined sizes show their
 * dimensions. ShowsSize answers from the form and the caller's count of earlier user forms;
 * PaperName sends all its text through a SlotWriter, which does the cutting.
 */
#include "entry/papernames.h"

namespace tzui {
namespace {

// The user-defined sizes that show their size, counted in the forms list's order.
constexpr int kSizedUserForms = 6;
constexpr WORD kApplicationPaper = DMPAPER_USER;

// Builds a name in the slot, never past its end.
class SlotWriter {
public:
    explicit SlotWriter(WCHAR* slot) : slot_(slot) {
        for (int i = 0; i < kPaperNameLength; ++i) {
            slot_[i] = 0;
        }
    }

    // Drops what does not fit. The last element is left alone, so the constructor's zero remains
    // as terminator.
    void Put(WCHAR c) {
        if (length_ < kPaperNameLength - 1) {
            slot_[length_++] = c;
        }
    }
    void Put(const WCHAR* text, int capacity) {
        for (int i = 0; i < capacity && text[i] != 0; ++i) {
            Put(text[i]);
        }
    }
    void Put(const char* text) {
        for (; *text != 0; ++text) {
            Put(static_cast<WCHAR>(*text));
        }
    }
    // Digits come out lowest first, 127 as 7, 2, 1, and are written in reverse. Ten places hold
    // the largest DWORD, 4294967295.
    void PutNumber(DWORD value) {
        WCHAR digits[10];
        int count = 0;
        do {
            digits[count++] = static_cast<WCHAR>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0) {
            Put(digits[--count]);
        }
    }
    // Tenths of a millimetre as millimetres with one decimal.
    void PutMillimetres(LONG tenths) {
        // A negative length counts as 0; 2970 gives "297.0".
        const DWORD value = tenths < 0 ? 0 : static_cast<DWORD>(tenths);
        PutNumber(value / 10);
        Put(static_cast<WCHAR>('.'));
        PutNumber(value % 10);
    }

private:
    WCHAR* slot_;
    int length_ = 0;
};

} // namespace

// Counts 0 to 5 pass, the seventh user form does not.
bool ShowsSize(const tzaccess::FormRec& form, int user_forms_before) {
    return (form.kind & tzaccess::kUserSizeKind) != 0 && user_forms_before < kSizedUserForms &&
           form.paperCode != kApplicationPaper;
}

void PaperName(const tzaccess::FormRec& form, bool with_size, WCHAR* slot) {
    SlotWriter name(slot);
    name.Put(form.name, tzaccess::kFormNameLength);
    if (with_size) {
        name.Put("(");
        name.PutMillimetres(form.width);
        name.Put("x");
        name.PutMillimetres(form.length);
        name.Put("mm)");
    }
}

} // namespace tzui
