// Titles, sector labels and value texts of pies: their boxes and their drawing.
#include "PieTexts.h"

#include <jvchart/ChartHelpers.h>
#include <jvchart/PieChart.h>

#include "PieCanvas.h"
#include "PieGeometry.h"
#include "PieInternals.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace jvchart {
namespace {

// The face name, ending inside its field whatever the record holds.
std::string FaceOf(const tagTEXT& text)
{
    return std::string(text.szFace, strnlen(text.szFace, sizeof text.szFace - 1));
}

// The caller owns the font; the callers here put it into a GdiObject or into the font cache.
HFONT MakeFont(const tagTEXT& attributes, int height)
{
    return KU_CreateFont(FaceOf(attributes).c_str(), attributes.bFontExtra, attributes.bStyle, height, 0);
}

// Measures texts in frame units with fonts of one height.
class TextMeasure {
public:
    TextMeasure(const tagTEXT& attributes, int boxHeight)
        : m_dc(CreateCompatibleDC(nullptr))
    {
        // The font takes about 5/6 of the box height: 60 gives 50. The lower limit keeps a flat
        // box from asking for height 0.
        m_font.Reset(MakeFont(attributes, std::max(boxHeight - boxHeight / 6, 1)));
        if (m_dc && m_font)
            SelectObject(m_dc.Get(), m_font.Get());
    }
    // The text's width taken x 6/5, 0 without a text.
    int Width(const char* text) const
    {
        SIZE size {};
        // A null or empty text, a missing context and a failed measurement all give 0, so the box
        // gets no width.
        if (!text || !*text || !m_dc
            || !GetTextExtentPoint32A(m_dc.Get(), text, static_cast<int>(std::strlen(text)), &size))
            return 0;
        return size.cx * 6 / 5;
    }

private:
    gdi::GdiObject<HFONT> m_font; // outlives the context it is selected into
    gdi::GdiObject<HDC> m_dc;
};

// Draws a text in its box (context units): an optional inset, framed box and fill, then the
// text in its own colour and a font of 9/10 of the box's height.
void StretchText(const PieCanvas& canvas, PieFonts& fonts, const tagTEXT& attributes, RECT box,
    const char* text, TextMode mode)
{
    HDC hdc = canvas.Dc();
    // Both sizes are taken before the inset, so a title is centred on the full box and not on the
    // reduced one.
    const int w = gdi::Width(box);
    const int h = gdi::Height(box);
    if (h <= 0)
        return;
    if (attributes.nInsetIndex >= 0) {
        // A tenth of the shorter side: a box of 200 by 50 loses 5 on the right and at the bottom.
        const int t = std::min(w / 10, h / 10);
        box.right -= t;
        box.bottom -= t;
    }
    if (attributes.nFrameIndex >= 0) {
        const gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, attributes.crFrame));
        // A box without a fill colour stays see-through inside its frame.
        const gdi::GdiObject<HBRUSH> fill(
            attributes.nFillIndex >= 0 ? CreateSolidBrush(attributes.crFill) : nullptr);
        const gdi::ScopedSelect selectPen(hdc, pen.Get());
        const gdi::ScopedSelect selectBrush(
            hdc, fill ? static_cast<HGDIOBJ>(fill.Get()) : GetStockObject(NULL_BRUSH));
        Rectangle(hdc, box.left, box.top, box.right, box.bottom);
    }
    // Uses the height left after the inset: 50 gives a font of 45, but an inset box of 45 gives
    // 40.
    const int fontHeight = std::max(gdi::Height(box) * 9 / 10, 1);
    // A metafile records every font made and deleted: there each text still has a font of its own.
    const gdi::GdiObject<HFONT> own(canvas.Metafile() ? MakeFont(attributes, fontHeight) : nullptr);
    // Declared after own, so it is destroyed before that font is deleted. A font from the cache
    // stays with the cache.
    const gdi::ScopedSelect selectFont(
        hdc, canvas.Metafile() ? own.Get() : fonts.Get(attributes, fontHeight));
    SetBkMode(hdc, TRANSPARENT);
    // The top byte of a COLORREF can select a palette lookup in GDI, so it is cleared to leave a
    // plain RGB value.
    SetTextColor(hdc, attributes.crText & 0xFFFFFF);
    if (mode == TextMode::Title) {
        SetTextAlign(hdc, TA_TOP | TA_CENTER);
        TextOutA(hdc, box.left + w / 2, box.top, text, static_cast<int>(std::strlen(text)));
    } else {
        SetTextAlign(hdc, TA_TOP | TA_LEFT);
        TextOutA(hdc, box.left, box.top, text, static_cast<int>(std::strlen(text)));
    }
    // Sets opaque mode and black as fixed values; whatever the context held before the call is not
    // brought back.
    SetBkMode(hdc, OPAQUE);
    SetTextColor(hdc, 0);
}

} // namespace

HFONT PieFonts::Get(const tagTEXT& attributes, int height)
{
    // Colour is not part of the key, so texts that differ only in colour share a font.
    auto key = std::make_tuple(FaceOf(attributes), attributes.bFontExtra, attributes.bStyle, height);
    if (const auto found = m_fonts.find(key); found != m_fonts.end())
        return found->second.Get();
    gdi::GdiObject<HFONT> font(MakeFont(attributes, height));
    // A failure is not stored, so the next request for the same font tries again.
    if (!font)
        return nullptr;
    // The cache keeps ownership; callers select the handle but must not delete it.
    return m_fonts.emplace(std::move(key), std::move(font)).first->second.Get();
}

void LayOutPieTexts(const PieChart& engine, const PieCanvas& canvas, PIESTRUCT& pie)
{
    const RECT& window = pie.rcPie;
    const int th = gdi::Height(window) / 8;
    const TextMeasure titleMeasure(pie.tTitle, th);
    const int titleWidth = titleMeasure.Width(TextOf(pie.tTitle.hText));
    // The title box is as wide as its text but stops at the window's right edge, and takes an
    // eighth of the window's height.
    pie.tTitle.rcText = { window.left, window.top,
        std::min(window.left + titleWidth, window.left + std::abs(gdi::Width(window))), window.top + th };

    const int form = PieForm(pie);
    const int R = pie.nRadius;
    // Up to two pies get text boxes of a quarter of the radius, more pies 5/24: a radius of 960
    // gives 240 or 200.
    const int vh = engine.m_Data.nLastPie < 2 ? MulDiv(R, 6, 24) : MulDiv(R, 5, 24);
    // Subtracting two converted points cancels the origin and leaves a length; abs makes it
    // independent of the axis direction.
    const int boxFrameHeight = std::abs(canvas.PieToFrame({ 0, vh }).y - canvas.PieToFrame({ 0, 0 }).y);
    const SECTORSTRUCT* first = PieChart::Sector(pie.hFirstSector);
    // The title is already laid out here, so a pie without sectors still has its title box.
    if (!first)
        return;
    // The first sector's text attributes serve for measuring all sectors, so a different font in a
    // later sector does not change its box width.
    const TextMeasure valueMeasure(first->tValue, boxFrameHeight);
    const TextMeasure labelMeasure(first->tLabel, boxFrameHeight);
    int index = 0;
    for (uint32_t handle = pie.hFirstSector; SECTORSTRUCT* sector = PieChart::Sector(handle);
         handle = sector->hNextSector, ++index) {
        const char* label = TextOf(sector->tLabel.hText);
        const SIZE value { canvas.FrameToPie(valueMeasure.Width(TextOf(sector->tValue.hText))), vh };
        // Without a label the anchors are still computed, from a size of no width and a quarter of
        // the radius in height; the stored label box is then left as it was.
        const SIZE labelSize = label ? SIZE { canvas.FrameToPie(labelMeasure.Width(label)), vh }
                                     : SIZE { 0, MulDiv(R, 3, 12) };
        POINT valuePos {};
        POINT labelPos {};
        LabelAnchors(engine, pie, *sector, value, labelSize, form, index, valuePos, labelPos);
        // The pie holds one mark, so with several selected sectors the last one in the list sets
        // it.
        if (form == 0 && sector->bSelected)
            pie.ptMark = canvas.PieOut(SelectionMark(pie, *sector));
        // Here y grows upwards, so the lower edge is y minus the height: 500 with a height of 240
        // gives 260. Drawing normalises the box after conversion.
        sector->tValue.rcText = { valuePos.x, valuePos.y, valuePos.x + value.cx, valuePos.y - value.cy };
        if (label)
            sector->tLabel.rcText
                = { labelPos.x, labelPos.y, labelPos.x + labelSize.cx, labelPos.y - labelSize.cy };
    }
}

void DrawPieTitle(const PieChart&, const PieCanvas& canvas, PieFonts& fonts, const PIESTRUCT& pie)
{
    const char* text = TextOf(pie.tTitle.hText);
    if (!text || !*text)
        return;
    const RECT& box = pie.tTitle.rcText;
    // The title box is in frame units and goes through Out, while the sector texts below are in
    // pie units and need PieOut.
    StretchText(canvas, fonts, pie.tTitle,
        Normalised(canvas.Out({ box.left, box.top }), canvas.Out({ box.right, box.bottom })), text,
        TextMode::Title);
}

void DrawSectorText(
    const PieChart&, const PieCanvas& canvas, PieFonts& fonts, const tagTEXT& text, TextMode mode)
{
    const char* characters = TextOf(text.hText);
    // An empty text draws nothing at all, not even its frame or fill.
    if (!characters || !*characters)
        return;
    const RECT& box = text.rcText;
    StretchText(canvas, fonts, text,
        Normalised(canvas.PieOut({ box.left, box.top }), canvas.PieOut({ box.right, box.bottom })),
        characters, mode);
}

} // namespace jvchart
