// Resolving a DC's font and spacing for the text functions.
#include "TextContext.h"

#include "FontObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdi {
namespace {

constexpr int64_t kMaxRunWidth = 1 << 28;

// The size of a logical unit in pixels along an axis; a degenerate mapping counts as one.
double UsableScale(double scale)
{
    scale = std::abs(scale);
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

// Lengths converted between units stay far inside int, so that sums of them cannot overflow.
// A whole number (every length at a scale of one) is its own rounding.
int ClampedRound(double v)
{
    v = std::clamp(v, -double(1 << 28), double(1 << 28));
    if (!std::isnan(v)) {
        const int whole = static_cast<int>(v);
        if (whole == v)
            return whole;
    }
    return static_cast<int>(std::lround(v));
}

// A run's width kept within what device coordinates can hold.
int ClampWidth(int64_t width)
{
    return static_cast<int>(std::clamp<int64_t>(width, -kMaxRunWidth, kMaxRunWidth));
}

} // namespace

TextContext::TextContext(DeviceContext& dc, std::shared_ptr<RealizedFont> font, double scaleX, double scaleY)
    : m_dc(&dc)
    , m_font(std::move(font))
    , m_scaleX(scaleX)
    , m_scaleY(scaleY)
{
}

LONG ScaleFontSize(LONG logical, double scale)
{
    if (logical == 0)
        return 0;
    const double limit = 0x40000000;
    LONG device = static_cast<LONG>(std::lround(std::clamp(logical * scale, -limit, limit)));
    return device != 0 ? device : (logical < 0 ? -1 : 1);
}

namespace {

LOGFONTA ScaledLogFont(const LOGFONTA& logical, double scaleX, double scaleY)
{
    LOGFONTA font = logical;
    font.lfHeight = ScaleFontSize(font.lfHeight, scaleY);
    font.lfWidth = ScaleFontSize(font.lfWidth, scaleX);
    return font;
}

} // namespace

LOGFONTA DeviceLogFont(const DeviceContext& dc)
{
    return ScaledLogFont(SelectedLogFont(dc.State().font.Get()), UsableScale(dc.Map().ScaleX()),
        UsableScale(dc.Map().ScaleY()));
}

std::optional<TextContext> TextContext::For(HDC hdc)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return std::nullopt;
    return For(*dc);
}

std::optional<TextContext> TextContext::For(DeviceContext& dc)
{
    // Text is measured word after word in one font at one scale: when the selected font's
    // record and the scales are those of the last call, so is the device font.
    const double scaleX = UsableScale(dc.Map().ScaleX());
    const double scaleY = UsableScale(dc.Map().ScaleY());
    const LOGFONTA& logical = SelectedLogFont(dc.State().font.Get());
    DeviceContext::RealizedText& last = dc.LastRealizedText();
    if (last.font && last.scaleX == scaleX && last.scaleY == scaleY
        && std::memcmp(&last.logicalFont, &logical, sizeof logical) == 0)
        return TextContext(dc, last.font, scaleX, scaleY);
    const LOGFONTA wanted = ScaledLogFont(logical, scaleX, scaleY);
    if (!last.font || std::memcmp(&last.deviceFont, &wanted, sizeof wanted) != 0) {
        std::shared_ptr<RealizedFont> font = RealizedFont::Get(wanted);
        if (!font)
            return std::nullopt;
        last.deviceFont = wanted;
        last.font = std::move(font);
    }
    last.logicalFont = logical;
    last.scaleX = scaleX;
    last.scaleY = scaleY;
    return TextContext(dc, last.font, scaleX, scaleY);
}

int TextContext::ToDeviceX(double logical) const
{
    return ClampedRound(logical * m_scaleX);
}
int TextContext::ToDeviceY(double logical) const
{
    return ClampedRound(logical * m_scaleY);
}
LONG TextContext::ToLogicalX(double device) const
{
    return ClampedRound(device / m_scaleX);
}
LONG TextContext::ToLogicalY(double device) const
{
    return ClampedRound(device / m_scaleY);
}

TEXTMETRICA TextContext::LogicalMetrics() const
{
    TEXTMETRICA tm = m_font->Metrics();
    tm.tmHeight = ToLogicalY(tm.tmHeight);
    tm.tmAscent = ToLogicalY(tm.tmAscent);
    tm.tmDescent = ToLogicalY(tm.tmDescent);
    tm.tmInternalLeading = ToLogicalY(tm.tmInternalLeading);
    tm.tmExternalLeading = ToLogicalY(tm.tmExternalLeading);
    tm.tmAveCharWidth = ToLogicalX(tm.tmAveCharWidth);
    tm.tmMaxCharWidth = ToLogicalX(tm.tmMaxCharWidth);
    tm.tmOverhang = ToLogicalX(tm.tmOverhang);
    tm.tmDigitizedAspectX = m_dc->GetDevice().GetDeviceCaps(LOGPIXELSX);
    tm.tmDigitizedAspectY = m_dc->GetDevice().GetDeviceCaps(LOGPIXELSY);
    return tm;
}

TextRun LayoutRun(const TextContext& ctx, const TextString& text, const INT* dx)
{
    const RealizedFont& font = ctx.Font();
    TextRun run;
    run.text = DecodeText(text, font.Encoding());
    const size_t n = run.text.chars.size();
    run.advances.resize(n);
    if (dx) {
        // Round the running logical position, not each step, so that a scaled mapping does not
        // drift.
        double logical = 0;
        int device = 0;
        for (size_t i = 0; i < n; ++i) {
            size_t end = i + 1 < n ? run.text.byteStart[i + 1] : text.Size();
            for (size_t b = run.text.byteStart[i]; b < end; ++b)
                logical += dx[b];
            int next = ctx.ToDeviceX(logical);
            run.advances[i] = next - device;
            device = next;
        }
    } else {
        const DCState& state = ctx.DC().State();
        const int extra = ctx.ToDeviceX(state.charExtra);
        const int breakExtra = state.justifyCount > 0 ? ctx.ToDeviceX(state.justifyExtra) : 0;
        const int breakCount = state.justifyCount;
        const char16_t breakChar = font.Metrics().tmBreakChar;
        int breaks = 0;
        for (size_t i = 0; i < n; ++i) {
            int advance = font.Advance(run.text.chars[i]) + extra;
            if (breakCount > 0 && run.text.chars[i] == breakChar) {
                advance += breakExtra / breakCount + (breaks < breakExtra % breakCount ? 1 : 0);
                ++breaks;
            }
            run.advances[i] = advance;
        }
    }
    int64_t width = 0;
    for (int a : run.advances)
        width += a;
    run.width = ClampWidth(width);
    return run;
}

int MeasureRun(const TextContext& ctx, std::string_view bytes)
{
    const std::array<int, 256>* table = ctx.Font().ByteAdvances();
    const DCState& state = ctx.DC().State();
    if (!table || state.justifyCount > 0)
        return LayoutRun(ctx, bytes).width;
    int64_t width = 0;
    for (char c : bytes)
        width += (*table)[static_cast<BYTE>(c)];
    return ClampWidth(
        width + static_cast<int64_t>(ctx.ToDeviceX(state.charExtra)) * static_cast<int64_t>(bytes.size()));
}

} // namespace gdi
