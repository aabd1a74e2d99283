/*
 * Turns the bytes of a dialog template, classic or extended, into a DialogTemplate.
 * ReadDialogTemplate passes one Reader through header, frame, names, font and items in the order
 * they lie in the bytes, so each step starts where the last one stopped. The first read that fails
 * ends the parse with nullopt and drops what was filled so far. The header settles the layout in
 * dialog.extended, which the font and item steps consult.
 */
#include "dlgtemplate.h"

namespace tzuser {
namespace {

constexpr WORD kNumberMark = 0xFFFF;
constexpr WORD kExtendedSignature = 0xFFFF;
constexpr WORD kExtendedVersion = 1;
constexpr DWORD kSetFont = 0x40;   // DS_SETFONT
constexpr DWORD kShellFont = 0x48; // DS_SHELLFONT: DS_SETFONT | DS_FIXEDSYS

// Little-endian fields of the template, each read only when it lies within the bytes.
class Reader {
public:
    explicit Reader(std::span<const BYTE> bytes) : bytes_(bytes) {}

    bool Word(WORD& value) {
        if (bytes_.size() - at_ < 2) {
            return false;
        }
        value = static_cast<WORD>(bytes_[at_] | bytes_[at_ + 1] << 8);
        at_ += 2;
        return true;
    }

    bool Short(SHORT& value) {
        WORD word = 0;
        bool ok = Word(word);
        value = static_cast<SHORT>(word);
        return ok;
    }

    bool Dword(DWORD& value) {
        WORD low = 0;
        WORD high = 0;
        bool ok = Word(low) && Word(high);
        // The cast widens high before the shift: low 0x5678 and high 0x1234 make 0x12345678.
        value = low | DWORD(high) << 16;
        return ok;
    }

    bool Byte(BYTE& value) {
        if (at_ == bytes_.size()) {
            return false;
        }
        value = bytes_[at_++];
        return true;
    }

    bool Text(std::u16string& text) {
        text.clear();
        for (WORD unit = 0; Word(unit);) {
            if (unit == 0) {
                return true;
            }
            text.push_back(unit);
        }
        return false;
    }

    // 0: absent; 0xFFFF: a number follows; else a text.
    bool Name(TemplateName& name) {
        WORD first = 0;
        if (!Word(first)) {
            return false;
        }
        name.present = first != 0;
        if (first == 0) {
            return true;
        }
        if (first == kNumberMark) {
            return Word(name.number);
        }
        // The word just read is the text's first character, so step back and let Text read it
        // again.
        at_ -= 2;
        return Text(name.text);
    }

    bool Bytes(size_t count, std::vector<BYTE>& out) {
        if (bytes_.size() - at_ < count) {
            return false;
        }
        out.assign(bytes_.begin() + at_, bytes_.begin() + at_ + count);
        at_ += count;
        return true;
    }

    // Items start on a DWORD boundary.
    bool AlignToDword() {
        // Rounds up to a multiple of four counted from the start of the span, so the span must
        // begin at the template itself: 18 becomes 20, 20 stays 20.
        size_t aligned = (at_ + 3) & ~size_t(3);
        if (aligned > bytes_.size()) {
            return false;
        }
        at_ = aligned;
        return true;
    }

private:
    std::span<const BYTE> bytes_;
    // Offset of the next unread byte. It never exceeds bytes_.size(), which keeps the subtractions
    // in Word and Bytes from wrapping.
    size_t at_ = 0;
};

bool ReadFrame(Reader& in, DialogTemplate& dialog) {
    return in.Short(dialog.x) && in.Short(dialog.y) && in.Short(dialog.cx) && in.Short(dialog.cy);
}

bool ReadFrame(Reader& in, TemplateItem& item) {
    return in.Short(item.x) && in.Short(item.y) && in.Short(item.cx) && in.Short(item.cy);
}

bool ReadItem(Reader& in, bool extended, TemplateItem& item) {
    if (!in.AlignToDword()) {
        return false;
    }
    // The extended layout puts the help id first, swaps the two styles and widens the id to a
    // DWORD; for a classic item helpId stays 0.
    if (extended) {
        if (!in.Dword(item.helpId) || !in.Dword(item.exStyle) || !in.Dword(item.style) ||
            !ReadFrame(in, item) || !in.Dword(item.id)) {
            return false;
        }
    } else {
        WORD id = 0;
        if (!in.Dword(item.style) || !in.Dword(item.exStyle) || !ReadFrame(in, item) ||
            !in.Word(id)) {
            return false;
        }
        item.id = id;
    }
    WORD extra = 0;
    return in.Name(item.className) && in.Name(item.title) && in.Word(extra) &&
           in.Bytes(extra, item.creationData);
}

bool ReadFont(Reader& in, DialogTemplate& dialog) {
    // Without the font bit the template holds no font fields, and reading them would eat into the
    // items. Style 0x48 includes 0x40, so it brings a font too.
    if ((dialog.style & kSetFont) == 0 && (dialog.style & kShellFont) != kShellFont) {
        return true;
    }
    if (!in.Word(dialog.pointSize)) {
        return false;
    }
    if (dialog.extended &&
        (!in.Word(dialog.weight) || !in.Byte(dialog.italic) || !in.Byte(dialog.charset))) {
        return false;
    }
    return in.Text(dialog.font);
}

// The header up to the item count: DLGTEMPLATEEX or DLGTEMPLATE.
bool ReadHeader(Reader& in, DialogTemplate& dialog, WORD& count) {
    // Looks ahead on a copy, since a classic template starts with its style where an extended one
    // has version and signature. Bytes 01 00 FF FF select the extended layout and the copy's
    // position is adopted; otherwise in still stands at the start.
    Reader probe = in;
    WORD version = 0;
    WORD signature = 0;
    dialog.extended = probe.Word(version) && probe.Word(signature) && version == kExtendedVersion &&
                      signature == kExtendedSignature;
    if (dialog.extended) {
        in = probe;
        return in.Dword(dialog.helpId) && in.Dword(dialog.exStyle) && in.Dword(dialog.style) &&
               in.Word(count);
    }
    return in.Dword(dialog.style) && in.Dword(dialog.exStyle) && in.Word(count);
}

} // namespace

std::optional<DialogTemplate> ReadDialogTemplate(std::span<const BYTE> bytes) {
    Reader in(bytes);
    DialogTemplate dialog;
    WORD count = 0;
    if (!ReadHeader(in, dialog, count) || !ReadFrame(in, dialog) || !in.Name(dialog.menu) ||
        !in.Name(dialog.className) || !in.Name(dialog.title) || !ReadFont(in, dialog)) {
        return std::nullopt;
    }
    for (WORD n = 0; n < count; ++n) {
        TemplateItem item;
        if (!ReadItem(in, dialog.extended, item)) {
            return std::nullopt;
        }
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}

} // namespace tzuser
