/*
 * Gives the sheet's pages their common helpers: text and number conversion, margin and scale
 * look-ups in the data access library, and the handling of sheet notifications. The pages work on
 * the DEVMODE in context.working, and the caller's buffer is written when the sheet is applied. A
 * page stores its context with KeepPageContext while it initialises; PageContext finds it again
 * for later messages.
 */
#include "sheets/settings.h"

#include <commctrl.h>

#include "core/help.h"
#include "core/module.h"
#include "tzdataaccess/client.h"
#include "tzdataaccess/forms.h"

#include <basicids.rh>

#include <algorithm>
#include <cstring>

namespace tzui {
namespace {

// Either of the two bits marks a roll.
constexpr WORD kRollSources = 0x0060;
constexpr DWORD kMinimisedMargin = 270;
constexpr LONG kLargestRead = 1000000; // beyond every range, short of overflowing
constexpr int kPercent = 100;

struct MarginChoice {
    DWORD kind;
    DWORD sheet;
    DWORD roll;
};
// Margin kinds 2 and 3 have their own records; kind 4 is the minimised one; any other kind
// takes the normal records.
constexpr MarginChoice kMarginChoices[] = {
    {kTzMarginType1, 267, 269},
    {kTzMarginType2, 271, 272},
    {kTzMarginMinimised, kMinimisedMargin, kMinimisedMargin},
};
constexpr MarginChoice kNormalMargins = {kTzMarginNormal, 266, 268};

constexpr LONG kClassEdges[] = {4, 8, 12}; // first index of 720, 1440, and of 360 again
constexpr SHORT kClasses[] = {360, 720, 1440};

} // namespace

Text LoadText(UINT id) {
    const WCHAR* text = nullptr;
    // With a buffer size of 0, LoadStringW returns a pointer into the resource itself. That text
    // is not null-terminated, so the returned length sets its end.
    int length = LoadStringW(Module(), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text != nullptr ? Text(text, static_cast<size_t>(length)) : Text();
}

Text Widen(const char* text) {
    Text wide;
    for (; *text != 0; ++text) {
        // Going through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9
        // becomes 0x00E9, not 0xFFE9.
        wide.push_back(static_cast<WCHAR>(static_cast<unsigned char>(*text)));
    }
    return wide;
}

// The array may be filled to its capacity without a terminator.
Text Bounded(const WCHAR* text, size_t capacity) {
    size_t length = 0;
    while (length < capacity && text[length] != 0) {
        ++length;
    }
    return Text(text, length);
}

Text Number(LONG value) {
    return Widen(std::to_string(value).c_str());
}

Text Tenths(LONG value) {
    LONG magnitude = value < 0 ? -value : value;
    // The sign is written apart because -5 / 10 is 0 and would lose it: -5 gives "-0.5".
    Text sign = value < 0 ? Widen("-") : Text();
    return sign + Number(magnitude / 10) + Widen(".") + Number(magnitude % 10);
}

// Reads hundredths and rounds to tenths: "12.34" gives 1234, then 123, and "12.35" gives 124.
// Further decimals and trailing text are ignored, and text without digits gives 0.
LONG ReadTenths(const WCHAR* text) {
    const WCHAR* at = text;
    while (*at == u' ') {
        ++at;
    }
    const bool negative = *at == u'-';
    if (*at == u'-' || *at == u'+') {
        ++at;
    }
    LONG hundredths = 0;
    bool digits = false;
    for (; *at >= u'0' && *at <= u'9'; ++at, digits = true) {
        // Limited at every digit, so neither the next multiplication by 10 nor the one by 100
        // below can overflow a LONG.
        hundredths = std::min<LONG>(hundredths * 10 + (*at - u'0'), kLargestRead);
    }
    hundredths *= 100;
    if (*at == u'.') {
        ++at;
        for (LONG weight = 10; weight > 0 && *at >= u'0' && *at <= u'9'; ++at, weight /= 10) {
            hundredths += (*at - u'0') * weight;
            digits = true;
        }
    }
    if (!digits) {
        return 0;
    }
    const LONG tenths = (hundredths + 5) / 10;
    // Applying the sign last rounds halves away from zero, so "-0.05" gives -1.
    return negative ? -tenths : tenths;
}

bool RollSource(const DriverDevmode& devmode) {
    return (devmode.dm.dmDefaultSource & kRollSources) != 0;
}

DWORD MarginFor(const DriverDevmode& devmode) {
    // Minimising overrides both the margin kind and the paper source.
    if (devmode.MinimizeMargin != 0) {
        return kMinimisedMargin;
    }
    MarginChoice choice = kNormalMargins;
    for (const MarginChoice& known : kMarginChoices) {
        if (known.kind == devmode.Margin.type) {
            choice = known;
        }
    }
    return RollSource(devmode) ? choice.roll : choice.sheet;
}

void ReloadMargin(DriverDevmode& devmode) {
    MarginRec margin{};
    // A failed search leaves the present margin as it was.
    if (tzaccess::MarginSearch(MarginFor(devmode), &margin)) {
        devmode.Margin = margin;
    }
}

// The percentage that fits the source form's area inside the margins into the target's, or 0 when
// a look-up fails. With margins of 50 on every side, 2970 by 2100 onto 4200 by 2970 gives 142 by
// length and 143 by width; the smaller one fits both ways.
LONG FitScale(const DocumentContext& context) {
    const DriverDevmode& devmode = context.working;
    tzaccess::FormRec source{};
    tzaccess::FormRec target{};
    MarginRec margin{};
    // Uses the normal or the minimised margins, whatever kind devmode.Margin.type names.
    DWORD margin_id = devmode.MinimizeMargin != 0 ? kMinimisedMargin
                      : RollSource(devmode)       ? kNormalMargins.roll
                                                  : kNormalMargins.sheet;
    if (!tzaccess::FormByCode(&context.forms, static_cast<WORD>(devmode.dm.dmPaperSize), &source) ||
        !tzaccess::FormByCode(&context.forms, static_cast<WORD>(devmode.FitPaper), &target) ||
        !tzaccess::MarginSearch(margin_id, &margin)) {
        return 0;
    }
    const LONG along = margin.bottom + margin.top;
    const LONG across = margin.left + margin.right;
    // Keeps the divisors below positive.
    if (source.length <= along || source.width <= across) {
        return 0;
    }
    LONG by_length = (target.length - along) * kPercent / (source.length - along);
    LONG by_width = (target.width - across) * kPercent / (source.width - across);
    return by_length < by_width ? by_length : by_width;
}

void ClampUserSizesFor16Bit(DocumentContext& context, HWND owner, SizeWarning warning) {
    DriverDevmode& devmode = context.working;
    if ((devmode.PrintMode & kTzMode16Bit) == 0) {
        return;
    }
    bool warned = false;
    for (TzUserSize& size : devmode.UserSizes) {
        // A reference, so the cut below changes the size in the DEVMODE itself.
        DWORD& longest = size.width > size.length ? size.width : size.length;
        if (longest <= static_cast<DWORD>(k16BitLongest)) {
            continue;
        }
        longest = k16BitLongest;
        // The cast needs TzUserSize and tzaccess::UserSize to have the same layout. The whole
        // array is passed after each cut.
        tzaccess::UpdateUserForms(&context.forms,
                                  reinterpret_cast<const tzaccess::UserSize*>(devmode.UserSizes),
                                  kTzUserSizes);
        // The first cut always warns, later ones only for SizeWarning::kEach.
        if (!warned || warning == SizeWarning::kEach) {
            Text text = LoadText(IDS_16BIT_WARNING);
            Text caption = LoadText(IDS_WARNING);
            MessageBoxW(owner, text.c_str(), caption.c_str(), MB_ICONWARNING);
        }
        warned = true;
    }
}

// Indexes 0 to 3 give 360, 4 to 7 give 720, 8 to 11 give 1440, and 12 onwards 360 again.
SHORT ResolutionClass(LONG resolution_index) {
    for (size_t n = 0; n < std::size(kClassEdges); ++n) {
        if (resolution_index < kClassEdges[n]) {
            return kClasses[n];
        }
    }
    return kClasses[0];
}

void ApplyToCaller(DocumentContext& context) {
    // Without DM_COPY the caller expects no result. The output buffer must have room for
    // kTzDevmodeSize bytes.
    if ((context.mode & DM_COPY) != 0 && context.output != nullptr) {
        std::memcpy(context.output, &context.working, kTzDevmodeSize);
    }
}

LRESULT SheetNotify(HWND page, DocumentContext& context, UINT code, DWORD pageHelp) {
    switch (code) {
    case PSN_APPLY:
        ApplyToCaller(context);
        return PSNRET_NOERROR;
    case PSN_QUERYCANCEL:
        context.applied = FALSE;
        // FALSE lets the sheet be cancelled.
        return FALSE;
    case PSN_HELP:
        ShowHelp(page, context.helpFile, pageHelp);
        return 0;
    default:
        return 0;
    }
}

// `record` is the page's PROPSHEETPAGEW, whose own lParam carries the context. It must not be
// null, since a reference is returned.
DocumentContext& KeepPageContext(HWND page, LPARAM record) {
    auto* context =
        reinterpret_cast<DocumentContext*>(reinterpret_cast<PROPSHEETPAGEW*>(record)->lParam);
    SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(context));
    return *context;
}

// Null for messages that arrive before KeepPageContext has run, as the window's data starts at
// zero.
DocumentContext* PageContext(HWND page) {
    return reinterpret_cast<DocumentContext*>(GetWindowLongPtrW(page, DWLP_USER));
}

} // namespace tzui
