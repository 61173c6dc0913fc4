// DrawText: formats text in a rectangle and draws it with the DC's font and colours.
#include "DrawTextLayout.h"
#include "TextContext.h"

#include <win32/CodePages.h>

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>
#include <cstring>

namespace {

struct SavedAlign {
    gdi::DCState& state;
    UINT align;
    ~SavedAlign() { state.textAlign = align; }
};

// Underlines the mnemonic character of a drawn line, as wide as the character.
void UnderlineMnemonic(gdi::DeviceContext& dc, const gdi::DrawTextLine& line,
    const gdi::DrawTextMeasure& measure, UINT format, POINT lineOrigin, int ascent, const RECT* clip)
{
    const std::string_view text = line.text;
    const auto at = static_cast<size_t>(line.underline);
    const size_t length = measure.isLeadByte(static_cast<BYTE>(text[at])) && at + 1 < text.size() ? 2 : 1;
    const int before
        = gdi::ForEachTextSegment(text.substr(0, at), format, measure, [](std::string_view, int) {});
    const int after
        = gdi::ForEachTextSegment(text.substr(0, at + length), format, measure, [](std::string_view, int) {});
    dc.GetDevice().MnemonicUnderline(
        dc, { lineOrigin.x + before, lineOrigin.y }, { lineOrigin.x + after, lineOrigin.y }, ascent, clip);
}

} // namespace

int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    return kernel::ExportBoundary(0, [&] {
        if (!lprc || cchText < -1 || (cchText != 0 && !lpchText))
            return 0;
        auto ctx = gdi::TextContext::For(hdc);
        if (!ctx)
            return 0;
        const std::string_view text(cchText ? lpchText : "", cchText == -1 ? std::strlen(lpchText) : cchText);
        const TEXTMETRICA tm = ctx->LogicalMetrics();
        const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
        // Lines run down the device: up the logical y axis when the mapping turns it over.
        const int down = ctx->DC().Map().ScaleY() < 0 ? -1 : 1;

        gdi::DrawTextMeasure measure;
        measure.width = [&](std::string_view s) {
            SIZE size {};
            GetTextExtentPoint32A(hdc, s.data(), static_cast<int>(s.size()), &size);
            return static_cast<int>(size.cx);
        };
        const gdi::ByteEncoding encoding = ctx->Font().Encoding();
        measure.isLeadByte = [&](BYTE b) {
            return encoding.kind == gdi::CharEncoding::CodePage && IsDBCSLeadByteEx(encoding.codePage, b);
        };
        measure.tabWidth = 8 * tm.tmAveCharWidth;
        const int rectWidth = gdi::Width(*lprc);
        const std::vector<gdi::DrawTextLine> lines = gdi::LayoutDrawText(text, format, rectWidth, measure);
        const int textHeight = static_cast<int>(lines.size()) * lineHeight;

        if (format & DT_CALCRECT) {
            int widest = 0;
            for (const gdi::DrawTextLine& line : lines)
                widest = std::max(widest, line.width);
            lprc->right = lprc->left + widest;
            lprc->bottom = lprc->top + down * textHeight;
            return textHeight;
        }

        LONG top = lprc->top;
        const bool single = (format & DT_SINGLELINE) != 0;
        if (single && (format & DT_VCENTER))
            top = lprc->top + (gdi::Height(*lprc) - down * lineHeight) / 2;
        else if (single && (format & DT_BOTTOM))
            top = lprc->bottom - down * lineHeight;

        gdi::DCState& state = ctx->DC().State();
        SavedAlign saved { state, state.textAlign };
        state.textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
        const UINT clipOption = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
        for (size_t i = 0; i < lines.size(); ++i) {
            const gdi::DrawTextLine& line = lines[i];
            LONG x = lprc->left;
            if (format & DT_CENTER)
                x = lprc->left + (rectWidth - line.width) / 2;
            else if (format & DT_RIGHT)
                x = lprc->right - line.width;
            const LONG y = top + down * lineHeight * static_cast<LONG>(i);
            gdi::ForEachTextSegment(line.text, format, measure, [&](std::string_view s, int offset) {
                ExtTextOutA(
                    hdc, x + offset, y, clipOption, lprc, s.data(), static_cast<UINT>(s.size()), nullptr);
            });
            if (line.underline >= 0)
                UnderlineMnemonic(
                    ctx->DC(), line, measure, format, { x, y }, tm.tmAscent, clipOption ? lprc : nullptr);
        }
        if (single && (format & (DT_VCENTER | DT_BOTTOM)))
            return down * (top - lprc->top) + lineHeight;
        return textHeight;
    });
}
