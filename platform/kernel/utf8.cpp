#include "codec.h"
#include "utf.h"

namespace tzplatform {
namespace {

constexpr char32_t kReplacement = 0xfffd;

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xd800 && unit <= 0xdbff;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xdc00 && unit <= 0xdfff;
}

Decoded FromCodePoint(char32_t point, size_t consumed, bool valid) {
    if (point < 0x10000) {
        return {{static_cast<WCHAR>(point), 0}, 1, consumed, valid};
    }
    point -= 0x10000;
    return {
        {static_cast<WCHAR>(0xd800 + (point >> 10)), static_cast<WCHAR>(0xdc00 + (point & 0x3ff))},
        2,
        consumed,
        valid};
}

// Sequence length by lead byte and the range its second byte must lie in; the narrowed
// ranges exclude overlong forms, surrogates and points above U+10FFFF.
struct LeadRule {
    BYTE first;
    BYTE last;
    int length;
    BYTE secondLow;
    BYTE secondHigh;
};

constexpr LeadRule kLeadRules[] = {
    {0xc2, 0xdf, 2, 0x80, 0xbf}, {0xe0, 0xe0, 3, 0xa0, 0xbf}, {0xe1, 0xec, 3, 0x80, 0xbf},
    {0xed, 0xed, 3, 0x80, 0x9f}, {0xee, 0xef, 3, 0x80, 0xbf}, {0xf0, 0xf0, 4, 0x90, 0xbf},
    {0xf1, 0xf3, 4, 0x80, 0xbf}, {0xf4, 0xf4, 4, 0x80, 0x8f},
};

const LeadRule* FindLeadRule(BYTE lead) {
    for (const LeadRule& rule : kLeadRules) {
        if (lead >= rule.first && lead <= rule.last) {
            return &rule;
        }
    }
    return nullptr;
}

// Code point at units[0] (a pair counts as one); lone surrogates are reported as such.
struct Point {
    char32_t value;
    size_t consumed;
    bool valid;
};

Point ReadPoint(const WCHAR* units, size_t available) {
    char32_t unit = units[0];
    if (IsHighSurrogate(unit) && available > 1 && IsLowSurrogate(units[1])) {
        return {0x10000 + ((unit - 0xd800) << 10) + (char32_t(units[1]) - 0xdc00), 2, true};
    }
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
        return {kReplacement, 1, false};
    }
    return {unit, 1, true};
}

} // namespace

// Malformed input is replaced one maximal broken prefix at a time.
Decoded DecodeUtf8(const BYTE* bytes, size_t available) {
    BYTE lead = bytes[0];
    if (lead < 0x80) {
        return FromCodePoint(lead, 1, true);
    }
    const LeadRule* rule = FindLeadRule(lead);
    if (rule == nullptr) {
        return FromCodePoint(kReplacement, 1, false);
    }
    char32_t point = lead & (0x7f >> rule->length);
    for (int i = 1; i < rule->length; ++i) {
        BYTE low = i == 1 ? rule->secondLow : 0x80;
        BYTE high = i == 1 ? rule->secondHigh : 0xbf;
        if (static_cast<size_t>(i) >= available || bytes[i] < low || bytes[i] > high) {
            return FromCodePoint(kReplacement, i, false);
        }
        point = (point << 6) | (bytes[i] & 0x3f);
    }
    return FromCodePoint(point, rule->length, true);
}

Encoded EncodeUtf8(const WCHAR* units, size_t available) {
    Point point = ReadPoint(units, available);
    char32_t value = point.value;
    Encoded out{{}, 0, point.consumed, point.valid};
    auto put = [&out](char32_t byte) { out.bytes[out.count++] = static_cast<char>(byte); };
    if (value < 0x80) {
        put(value);
    } else if (value < 0x800) {
        put(0xc0 | (value >> 6));
        put(0x80 | (value & 0x3f));
    } else if (value < 0x10000) {
        put(0xe0 | (value >> 12));
        put(0x80 | ((value >> 6) & 0x3f));
        put(0x80 | (value & 0x3f));
    } else {
        put(0xf0 | (value >> 18));
        put(0x80 | ((value >> 12) & 0x3f));
        put(0x80 | ((value >> 6) & 0x3f));
        put(0x80 | (value & 0x3f));
    }
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        Encoded encoded = EncodeUtf8(text.data() + at, text.size() - at);
        out.append(encoded.bytes, encoded.count);
        at += encoded.consumed;
    }
    return out;
}

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    for (size_t at = 0; at < text.size();) {
        Decoded decoded = DecodeUtf8(bytes + at, text.size() - at);
        out.append(decoded.units, decoded.count);
        at += decoded.consumed;
    }
    return out;
}

std::u16string_view View(LPCWSTR text) {
    return text == nullptr ? std::u16string_view() : std::u16string_view(text);
}

} // namespace tzplatform
