// The host's text run. Its blocks: the engine's, then "Font" (height, weight, italic), "Face",
// "Colr", "Deco" (underline, strike-out) and "Chst" (character set, pitch and family, which choose
// the face shown with the name); the last two are absent in documents from before they were kept,
// which read with their defaults, and a reader that knows neither passes over them.
#include <wordhost/TextRun.h>

#include "Blocks.h"
#include "FormatChange.h"
#include "PieceRead.h"

#include <jv32/Services.h>
#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace wordhost {

namespace {

// A run holds bytes of the ANSI page, drawn in the page of its character set: a stored set other
// than symbol (an import once kept its font's) is read as the system's, so the run shows its letters.
BYTE CharsetOfStoredRun(int stored)
{
    return stored == SYMBOL_CHARSET ? SYMBOL_CHARSET : static_cast<BYTE>(GetDefaultCharset());
}

} // namespace

COLORREF ShownColour(COLORREF colour)
{
    return colour == kAutomaticColour ? GetSysColor(COLOR_WINDOWTEXT) : colour;
}

bool TextFormat::operator==(const TextFormat& other) const
{
    return font.lfHeight == other.font.lfHeight && font.lfWeight == other.font.lfWeight
        && font.lfItalic == other.font.lfItalic && font.lfUnderline == other.font.lfUnderline
        && font.lfStrikeOut == other.font.lfStrikeOut && font.lfCharSet == other.font.lfCharSet
        && font.lfPitchAndFamily == other.font.lfPitchAndFamily
        && std::strcmp(font.lfFaceName, other.font.lfFaceName) == 0 && colour == other.colour;
}

TextFormat DefaultFormat()
{
    TextFormat format;
    format.font.lfHeight = -16;
    format.font.lfWeight = FW_NORMAL;
    std::strcpy(format.font.lfFaceName, "Arial");
    return format;
}

TextFormat UnitFormat()
{
    TextFormat format = DefaultFormat();
    std::strcpy(format.font.lfFaceName, kUnitFace);
    return format;
}

Text::Text(const char* text, DWord* flow, TextFormat format)
    : DText(text, flow)
    , m_format(format)
{
}

DPiece* Text::Copy() const
{
    return new Text(*this);
}

void* Text::GetAttr()
{
    return new TextFormat(m_format);
}

void Text::FreeAttr(void* attributes)
{
    delete static_cast<TextFormat*>(attributes);
}

void Text::SetAttr(void* attributes, UNDO_MODE mode, void** out)
{
    if (attributes)
        ChangeFormat<TextFormat>(
            *this, m_format, *static_cast<TextFormat*>(attributes),
            [this](const TextFormat& f) { Reformat(f); }, mode, out);
}

void Text::Reformat(const TextFormat& format)
{
    m_format = format;
    DeleteSubPieces();
    ResetAllMetrics();
}

void Text::ChangeSize(int step, UNDO_MODE mode, void** out)
{
    TextFormat format = m_format;
    LONG& height = format.font.lfHeight;
    const LONG size = std::max<LONG>(std::abs(height) + step, 1);
    height = height < 0 ? -size : size;
    SetAttr(&format, mode, out);
}

int Text::NeedsFormat(void* format)
{
    return format && !(*static_cast<TextFormat*>(format) == m_format);
}

int Text::IsSameFormat(DText* other)
{
    return m_format == static_cast<Text*>(other)->m_format;
}

int Text::GetColors(COLORREF* text, COLORREF* background)
{
    *text = ShownColour(m_format.colour);
    *background = 0xFFFFFFFF;
    return TRANSPARENT;
}

void Text::GetLogFont(LOGFONTA* font)
{
    *font = m_format.font;
}

bool Text::IsUnit() const
{
    return std::strcmp(m_format.font.lfFaceName, kUnitFace) == 0;
}

int Text::V_TextOut(
    HDC dc, int x, int y, const char* text, int count, LOGFONTA* font, int xReversed, int yReversed)
{
    if (!IsUnit())
        return DText::V_TextOut(dc, x, y, text, count, font, xReversed, yReversed);
    // Each byte but a blank is a bar one unit wide standing on the baseline, as tall as the
    // ascent, in the run's colour.
    gdi::GdiObject<HBRUSH> ink(CreateSolidBrush(ShownColour(m_format.colour)));
    const int sx = xReversed ? -1 : 1;
    const int sy = yReversed ? -1 : 1;
    for (int i = 0; i < count; ++i) {
        if (text[i] == ' ')
            continue;
        const int left = x + sx * i;
        RECT bar { std::min(left, left + sx), std::min(y, y - sy * kUnitAscent), std::max(left, left + sx),
            std::max(y, y - sy * kUnitAscent) };
        FillRect(dc, &bar, ink.Get());
    }
    return 1;
}

int Text::V_GetTextExtentPoint(
    HDC dc, const char* text, int count, SIZE* size, LOGFONTA* font, int xReversed, int yReversed)
{
    if (!IsUnit())
        return DText::V_GetTextExtentPoint(dc, text, count, size, font, xReversed, yReversed);
    *size = SIZE { count, kUnitAscent + kUnitDescent };
    return 1;
}

void Text::SetMetrics(HDC dc, int, int, DMetrics* metrics)
{
    if (IsUnit()) {
        *metrics = DMetrics {};
        metrics->width = GetStrLength();
        metrics->height = kUnitAscent + kUnitDescent;
        metrics->ascent = kUnitAscent;
        return;
    }
    gdi::GdiObject<HFONT> font(CreateFontIndirectA(&m_format.font));
    gdi::ScopedSelect select(dc, font);
    TEXTMETRICA tm {};
    GetTextMetricsA(dc, &tm);
    SIZE size {};
    if (GetString())
        GetTextExtentPoint32A(dc, GetString(), GetStrLength(), &size);
    *metrics = DMetrics {};
    metrics->width = size.cx;
    metrics->height = tm.tmHeight;
    metrics->ascent = tm.tmAscent;
    metrics->leading = tm.tmExternalLeading;
}

int Text::Save(DRIFF& riff, int flag)
{
    const LOGFONTA& f = m_format.font;
    return DText::Save(riff, flag) && WriteInts(riff, "Font", { f.lfHeight, f.lfWeight, f.lfItalic }) == 0
        && riff.MakeBlock("Face", f.lfFaceName, static_cast<DWORD>(std::strlen(f.lfFaceName) + 1)) == 0
        && WriteInts(riff, "Colr", { static_cast<int>(m_format.colour) }) == 0
        && WriteInts(riff, "Deco", { f.lfUnderline, f.lfStrikeOut }) == 0
        && WriteInts(riff, "Chst", { f.lfCharSet, f.lfPitchAndFamily }) == 0;
}

int Text::Open(DRIFF& riff)
{
    using chunkio::Form;
    using chunkio::Stored;
    std::vector<DWORD>* passedOver = PassedOverInPiece();
    int textRead = 0;
    // "Font", "Face" and "Colr" every writer stored: one missing was swallowed by damage.
    const bool whole = chunkio::ReadChildren(riff,
        { kPieceType,
            { "TLST", Form::List, Stored::Always,
                [&](DRIFF& list, DWORD) {
                    textRead = OpenTextList(list, passedOver);
                    return true;
                } },
            { "Font", Form::Plain, Stored::Always,
                [&](DRIFF& block, DWORD size) {
                    if (int font[3] = {}; chunkio::ReadInts(block, size, font, 3)) {
                        m_format.font.lfHeight = font[0];
                        m_format.font.lfWeight = font[1];
                        m_format.font.lfItalic = static_cast<BYTE>(font[2] != 0);
                    }
                    return true;
                } },
            { "Face", Form::Plain, Stored::Always,
                [&](DRIFF& block, DWORD size) {
                    std::string face;
                    block.ReadTextBlock(face, static_cast<int>(size));
                    std::strncpy(m_format.font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
                    return true;
                } },
            { "Colr", Form::Plain, Stored::Always,
                [&](DRIFF& block, DWORD size) {
                    if (int colour = 0; chunkio::ReadInts(block, size, &colour, 1))
                        m_format.colour = static_cast<COLORREF>(colour);
                    return true;
                } },
            { "Deco", Form::Plain, Stored::Sometimes,
                [&](DRIFF& block, DWORD size) {
                    if (int decoration[2] = {}; chunkio::ReadInts(block, size, decoration, 2)) {
                        m_format.font.lfUnderline = static_cast<BYTE>(decoration[0] != 0);
                        m_format.font.lfStrikeOut = static_cast<BYTE>(decoration[1] != 0);
                    }
                    return true;
                } },
            { "Chst", Form::Plain, Stored::Sometimes,
                [&](DRIFF& block, DWORD size) {
                    if (int charset[2] = {}; chunkio::ReadInts(block, size, charset, 2)) {
                        m_format.font.lfCharSet = CharsetOfStoredRun(charset[0]);
                        m_format.font.lfPitchAndFamily = static_cast<BYTE>(charset[1]);
                    }
                    return true;
                } } },
        passedOver);
    return whole && textRead;
}

} // namespace wordhost
