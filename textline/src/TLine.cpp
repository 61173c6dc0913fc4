// DTLine's model: defaults, effect numbering and derived parameters, plane colours, alignment,
// the aspect of the text block, comparison and copying by member masks.
#include <zqtext32/TLine.h>

#include "CharOutline.h"
#include "LibraryModule.h"
#include "TextLineIds.h"

#include <jv32/Drawing.h>
#include <jv32/Geometry.h>
#include <jv32/Services.h>
#include <win32/Kernel.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(DTLine, CObject)

namespace {

constexpr int kPlaneCounts[10] = { 1, 2, 2, 1, 1, 2, 2, 6, 3, 3 };
// The entries of the default colour set: the background, the face and four further planes.
constexpr int kDefaultColorEntries = 14;

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// Up to `count` characters of `text` that are not control characters, in order.
std::string PrintableChars(const CString& text, int count)
{
    std::string chars;
    for (int at = 0; at < text.GetLength() && count > 0;) {
        int length = 1;
        textline::CharCodeAt(text, at, length);
        if (!IsControl(static_cast<unsigned char>(text[at]))) {
            chars.append(static_cast<LPCTSTR>(text) + at, static_cast<size_t>(length));
            --count;
        }
        at += length;
    }
    return chars;
}

bool ValidEntry(int plane, int which)
{
    return plane >= 0 && plane < DTLine::kPlanes && (which == 0 || which == 1);
}

} // namespace

DTLine::DTLine()
{
    Init();
}

DTLine::DTLine(const DTLine* source)
{
    Init();
    Copy(source, TLM_STORED);
}

DTLine::DTLine(const char* text)
{
    Init();
    m_strText = text ? text : "";
    UpdateWidth();
}

DTLine::~DTLine()
{
    FreePicture();
}

void DTLine::Init()
{
    m_strText.Empty();
    m_nSpacing = 5;
    m_nScale = 10000;
    m_rcEm = { 0, 0, m_nScale, m_nScale };
    m_aAdvance.clear();
    std::memset(&m_lf, 0, sizeof m_lf);
    m_lf.lfCharSet = static_cast<BYTE>(GetDefaultCharset());
    const std::string face = textline::g_module.Text(IDS_TLINE_DEFAULT_FACE);
    std::strncpy(m_lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    m_nAlign = TLA_CENTER | TLA_VCENTER;
    m_bVertical = 0;
    m_nReserved = 0;
    m_aWidths.fill(1);
    std::memset(&m_effect, 0, sizeof m_effect);
    m_effect.nReserved[0] = 1;
    EffectDef();
    FreePicture();

    // "Name: value value ...": the values after the last colon, in base 16.
    const std::string colors = textline::g_module.Text(IDS_TLINE_DEFAULT_COLORS);
    const size_t colon = colors.rfind(':');
    const char* at = colors.c_str() + (colon == std::string::npos ? 0 : colon + 1);
    for (int entry = 0; entry < kDefaultColorEntries; ++entry) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(at, &end, 16);
        if (end == at)
            break;
        m_aColors[entry] = DColorItem(static_cast<COLORREF>(value), 1);
        at = end;
    }
}

void DTLine::EffectDef()
{
    const int a = MulDiv(m_rcEm.bottom, 200, m_nScale) - 100;
    const int base = GetBaseEffect();
    int& p3 = m_effect.nParam3;
    int& p4 = m_effect.nParam4;
    // Each mode's cases; a mode without a case for the base hands on to the next in the list.
    constexpr int kModes[] = { 1, 2, 3, 4, 5, 8, 9 };
    const int mode = GetModeEffect();
    const int* first = std::find(std::begin(kModes), std::end(kModes), mode);
    for (const int* m = first; m != std::end(kModes); ++m) {
        const int shift = *m == 1 ? 85 : *m == 2 ? a : *m == 3 ? 0 : *m == 4 ? -a : -85;
        switch (base) {
        case 1:
            if (*m <= 5)
                p3 = shift;
            return;
        case 3:
            if (*m == 1)
                continue;
            if (*m <= 4) {
                p3 = 0;
                p4 = shift;
            }
            return;
        case 4:
            if (*m <= 5) {
                p3 = shift;
                p4 = 1;
            }
            return;
        case 6:
        case 8:
            if (*m == 8)
                p3 = 85;
            else if (*m == 9)
                p3 = a;
            else
                continue;
            return;
        default:
            return;
        }
    }
}

int DTLine::GetBaseEffect() const
{
    return m_effect.nEffect % 10;
}

int DTLine::GetModeEffect() const
{
    return m_effect.nEffect / 10;
}

int DTLine::GetEffectNumber() const
{
    return m_effect.nEffect;
}

int DTLine::GetEffectPlaneCount() const
{
    // A stored effect number may be anything: a base outside the table draws the glyph alone.
    const int base = GetBaseEffect();
    return base >= 0 && base < 10 ? kPlaneCounts[base] : 1;
}

DColorItem DTLine::GetPlaneColorItem(int plane, int which) const
{
    return ValidEntry(plane, which) ? m_aColors[2 * plane + which] : DColorItem();
}

COLORREF DTLine::GetPlaneColor(int plane, int which, const void* change, int outlineOnly) const
{
    if (outlineOnly)
        return which == 0 ? 0 : kNoColor;
    if (!ValidEntry(plane, which))
        return kNoColor;
    const COLORREF color = m_aColors[2 * plane + which].m_crColor;
    if (!change || color == kNoColor)
        return color;
    // The HLS shift is the fifth word of the host's drawing options.
    DWORD shift = 0;
    std::memcpy(&shift, static_cast<const BYTE*>(change) + 4 * sizeof(DWORD), sizeof shift);
    return ChangeHLS(color, shift);
}

void DTLine::SetPlaneColorItem(int plane, int which, DColorItem item)
{
    if (ValidEntry(plane, which))
        m_aColors[2 * plane + which] = item;
}

void DTLine::SetPlaneColor(int plane, int which, COLORREF color)
{
    SetPlaneColorItem(plane, which, DColorItem(color, 0));
}

UINT DTLine::GetAlign() const
{
    return m_nAlign;
}

UINT DTLine::GetAlignHor() const
{
    if (m_nAlign & TLA_LEFT)
        return TLA_LEFT;
    if (m_nAlign & TLA_RIGHT)
        return TLA_RIGHT;
    return m_nAlign & TLA_CENTER;
}

UINT DTLine::GetAlignVer() const
{
    if (m_nAlign & TLA_TOP)
        return TLA_TOP;
    if (m_nAlign & TLA_BOTTOM)
        return TLA_BOTTOM;
    return m_nAlign & TLA_VCENTER;
}

int DTLine::SetAlign(UINT align)
{
    if (align == 0) {
        m_nAlign = 0;
        return 1;
    }
    SetAlignHor(align & (TLA_CENTER | TLA_LEFT | TLA_RIGHT));
    SetAlignVer(align & (TLA_TOP | TLA_BOTTOM | TLA_VCENTER));
    return 1;
}

int DTLine::SetAlignHor(UINT align)
{
    // Setting a side keeps the centre bit, which the getters rank last.
    if (align & TLA_LEFT)
        m_nAlign = (m_nAlign | TLA_LEFT) & ~TLA_RIGHT;
    else if (align & TLA_RIGHT)
        m_nAlign = (m_nAlign | TLA_RIGHT) & ~TLA_LEFT;
    else if (align & TLA_CENTER)
        m_nAlign = (m_nAlign | TLA_CENTER) & ~(TLA_LEFT | TLA_RIGHT);
    else if (align != 0)
        return 0;
    if (!(m_nAlign & (TLA_TOP | TLA_BOTTOM | TLA_VCENTER)))
        m_nAlign |= TLA_VCENTER;
    return 1;
}

int DTLine::SetAlignVer(UINT align)
{
    if (align & TLA_TOP)
        m_nAlign = (m_nAlign | TLA_TOP) & ~TLA_BOTTOM;
    else if (align & TLA_BOTTOM)
        m_nAlign = (m_nAlign | TLA_BOTTOM) & ~TLA_TOP;
    else if (align & TLA_VCENTER)
        m_nAlign = (m_nAlign | TLA_VCENTER) & ~(TLA_TOP | TLA_BOTTOM);
    else if (align != 0)
        return 0;
    if (!(m_nAlign & (TLA_CENTER | TLA_LEFT | TLA_RIGHT)))
        m_nAlign |= TLA_CENTER;
    return 1;
}

int DTLine::IsEmpty() const
{
    return m_strText.IsEmpty();
}

float DTLine::EvaluateAspect(HDC dc, RECT* source, RECT* target) const
{
    const int n = m_strText.GetLength();
    if (n == 0)
        return 0.0f;
    const long long spacing = MulDiv(m_nSpacing, m_nScale, 100);
    const long long emWidth = m_rcEm.right - m_rcEm.left;
    const long long emHeight = m_rcEm.bottom - m_rcEm.top;
    long long width = 0;
    long long height = 0;
    if (m_bVertical) {
        width = emWidth;
        height = n * emHeight + spacing * (n - 1);
    } else {
        for (int i = 0; i < n && i < static_cast<int>(m_aAdvance.size()); ++i)
            width += m_aAdvance[i];
        width += spacing * (n - 1);
        height = emHeight;
    }
    if (width <= 0 || height <= 0)
        return 0.0f;
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    if (source && target)
        return AdjustAspect(dc, ratio, source, target, 17);
    if (dc)
        return AdjustAspect(dc, ratio, nullptr, nullptr, 17);
    return ratio;
}

UINT DTLine::Compare(const DTLine* other) const
{
    if (!other)
        return 0;
    UINT differs = 0;
    if (m_strText != other->m_strText)
        differs |= TLM_TEXT;
    if (m_nSpacing != other->m_nSpacing)
        differs |= TLM_SPACING;
    if (m_nAlign != other->m_nAlign)
        differs |= TLM_ALIGN;
    if (m_bVertical != other->m_bVertical)
        differs |= TLM_VERTICAL;
    if (std::memcmp(&m_lf, &other->m_lf, sizeof m_lf) != 0)
        differs |= TLM_FONT;
    if (std::memcmp(&m_effect, &other->m_effect, sizeof m_effect) != 0)
        differs |= TLM_EFFECT;
    if (m_aWidths != other->m_aWidths)
        differs |= TLM_WIDTHS;
    const int planes = std::min(GetEffectPlaneCount(), other->GetEffectPlaneCount());
    for (int entry = 0; entry < 2 * planes + 2; ++entry)
        if (m_aColors[entry] != other->m_aColors[entry])
            differs |= TLM_COLORS;
    return differs;
}

int DTLine::operator==(const DTLine& other) const
{
    const int planes = GetEffectPlaneCount();
    if (planes != other.GetEffectPlaneCount())
        return 0;
    for (int entry = 0; entry < 2 * planes + 2; ++entry)
        if (m_aColors[entry] != other.m_aColors[entry])
            return 0;
    return m_strText == other.m_strText && m_nSpacing == other.m_nSpacing
        && std::memcmp(&m_rcEm, &other.m_rcEm, sizeof m_rcEm) == 0
        && std::memcmp(&m_lf, &other.m_lf, sizeof m_lf) == 0 && m_nAlign == other.m_nAlign
        && m_bVertical == other.m_bVertical && m_nReserved == other.m_nReserved && m_nScale == other.m_nScale
        && std::memcmp(&m_effect, &other.m_effect, sizeof m_effect) == 0 && m_aWidths == other.m_aWidths;
}

DTLine& DTLine::operator=(const DTLine& other)
{
    if (this != &other) {
        m_strText = other.m_strText;
        m_nSpacing = other.m_nSpacing;
        m_nAlign = other.m_nAlign;
        m_bVertical = other.m_bVertical;
        m_lf = other.m_lf;
        m_aWidths = other.m_aWidths;
        m_effect = other.m_effect;
        m_aColors = other.m_aColors;
    }
    UpdateWidth();
    return *this;
}

void DTLine::Copy(const DTLine* source, UINT mask)
{
    if (source && source != this) {
        if (mask & TLM_THREE_CHARS) {
            m_strText += PrintableChars(source->m_strText, 3).c_str();
        } else if (mask & TLM_FIRST_CHAR) {
            const std::string first = PrintableChars(source->m_strText, 1);
            m_strText = first.empty() ? "A" : first.c_str();
        } else if (mask & TLM_TEXT) {
            m_strText = source->m_strText;
        }
        if (mask & TLM_SPACING)
            m_nSpacing = source->m_nSpacing;
        if (mask & TLM_ALIGN_VERTICAL) {
            m_nAlign = source->m_nAlign;
            m_bVertical = source->m_bVertical;
        } else {
            if (mask & TLM_ALIGN)
                m_nAlign = source->m_nAlign;
            if (mask & TLM_VERTICAL)
                m_bVertical = source->m_bVertical;
        }
        if (mask & TLM_FONT)
            m_lf = source->m_lf;
        else if (mask & TLM_FACE)
            std::memcpy(m_lf.lfFaceName, source->m_lf.lfFaceName, sizeof m_lf.lfFaceName);
        if (mask & TLM_WIDTHS)
            m_aWidths = source->m_aWidths;
        if (mask & TLM_EFFECT)
            m_effect = source->m_effect;
        if (mask & TLM_COLORS)
            m_aColors = source->m_aColors;
    }
    UpdateWidth();
}
