// A character as a label of its own: lowered a little onto the baseline, drawn, and the pen
// taken back to where the next character's move starts from.
#include "render/vector/labels.h"

#include "render/output/writer.h"

#include <cstring>

namespace tzvector {
namespace {

constexpr CHAR kLower[] = ";CP0,-0.03;LB";
constexpr CHAR kRaise[] = ";CP-1,0.03";
constexpr CHAR kEndLabel = '\x03';
constexpr CHAR kSingleByteMode[] = ";LM";

// Appends `text` (without its terminator) at `out`, returning the end.
template <size_t N>
CHAR* Append(CHAR* out, const CHAR (&text)[N]) {
    std::memcpy(out, text, N - 1);
    return out + N - 1;
}

} // namespace

void PutLabelSingle(DevData* dev, BYTE character) {
    CHAR label[sizeof kLower + sizeof kRaise + 2];
    CHAR* end = Append(label, kLower);
    *end++ = static_cast<CHAR>(character & 0x7F);
    *end++ = kEndLabel;
    end = Append(end, kRaise);
    tzrender::PutCmdBytes(&dev->writer, label, static_cast<size_t>(end - label));
}

void PutLabelDouble(DevData* dev, BYTE lead, BYTE trail) {
    const WORD jis = ShiftJisToJis(static_cast<WORD>(lead << 8 | trail));
    CHAR label[sizeof kLower + sizeof kRaise + sizeof kSingleByteMode + 4];
    CHAR* end = Append(label, kLower);
    *end++ = static_cast<CHAR>(jis >> 8);
    *end++ = static_cast<CHAR>(jis & 0xFF);
    *end++ = '\0'; // the two-byte terminator
    *end++ = kEndLabel;
    end = Append(end, kRaise);
    end = Append(end, kSingleByteMode);
    tzrender::PutCmdBytes(&dev->writer, label, static_cast<size_t>(end - label));
}

WORD ShiftJisToJis(WORD pair) {
    auto s1 = static_cast<BYTE>(pair >> 8);
    auto s2 = static_cast<BYTE>(pair & 0xFF);
    if (s2 >= 0x80) {
        --s2;
    }
    s1 = static_cast<BYTE>(s1 < 160 ? s1 - 113 : s1 - 177);
    const bool lowRow = s2 < 158;
    const auto j1 = static_cast<BYTE>(2 * s1 + (lowRow ? 1 : 2));
    const auto j2 = static_cast<BYTE>(s2 - 125 + (lowRow ? 94 : 0));
    return static_cast<WORD>(j1 << 8 | j2);
}

} // namespace tzvector
