// Word wrapping a page into lines with the platform's fonts.
#include "HtmlLayout.h"

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <string_view>

namespace outside {
namespace {

int FontHeight(FontRole role)
{
    switch (role) {
    case FontRole::Heading1:
        return 32;
    case FontRole::Heading2:
        return 24;
    case FontRole::Heading3:
        return 19;
    case FontRole::Body:
        break;
    }
    return 16;
}

FontRole RoleOf(BlockKind kind)
{
    switch (kind) {
    case BlockKind::Heading1:
        return FontRole::Heading1;
    case BlockKind::Heading2:
        return FontRole::Heading2;
    case BlockKind::Heading3:
        return FontRole::Heading3;
    default:
        return FontRole::Body;
    }
}

SIZE Extent(HDC hdc, HFONT font, std::string_view text)
{
    SIZE size { 0, 0 };
    const gdi::ScopedSelect select(hdc, font);
    GetTextExtentPoint32A(hdc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// Builds lines of one block: words are added left to right, a line is closed when the next word
// does not fit, and each closed line's pieces are set on a common baseline.
class LineBuilder {
public:
    LineBuilder(HDC hdc, HtmlFonts& fonts, PageLayout& out, int left, int right, int top)
        : m_hdc(hdc)
        , m_fonts(fonts)
        , m_out(out)
        , m_left(left)
        , m_right(right)
        , m_top(top)
        , m_x(left)
    {
    }

    void AddWord(std::string_view word, bool spaceBefore, FontKey key, int link)
    {
        const HFONT font = m_fonts.Font(key);
        const int width = Extent(m_hdc, font, word).cx;
        int space = 0;
        if (spaceBefore && m_x > m_left)
            space = Extent(m_hdc, font, " ").cx;
        if (m_x > m_left && m_x + space + width > m_right) {
            CloseLine(key);
            space = 0;
        }
        const TEXTMETRICA& tm = m_fonts.Metrics(m_hdc, key);
        // A word that continues the previous piece in the same font and link joins it, so that
        // a link's underline runs under the blanks between its words.
        if (!m_line.empty() && m_line.back().link == link && SameFont(m_line.back().font, key)
            && m_line.back().rc.right == m_x) {
            PlacedText& last = m_line.back();
            if (space)
                last.text += ' ';
            last.text += word;
            last.rc.right = m_x + space + width;
        } else {
            PlacedText piece;
            piece.rc = { m_x + space, 0, m_x + space + width, static_cast<LONG>(tm.tmHeight) };
            piece.ascent = tm.tmAscent;
            piece.text = word;
            piece.font = key;
            piece.link = link;
            m_line.push_back(std::move(piece));
        }
        m_x += space + width;
        m_lineAscent = std::max(m_lineAscent, static_cast<int>(tm.tmAscent));
        m_lineDescent = std::max(m_lineDescent, static_cast<int>(tm.tmHeight - tm.tmAscent));
    }

    // Ends the current line; an empty line (two line breaks in a row) takes the font's height.
    void CloseLine(FontKey key)
    {
        if (m_line.empty() && m_lineAscent == 0) {
            const TEXTMETRICA& tm = m_fonts.Metrics(m_hdc, key);
            m_lineAscent = tm.tmAscent;
            m_lineDescent = tm.tmHeight - tm.tmAscent;
        }
        for (PlacedText& piece : m_line) {
            const LONG height = piece.rc.bottom;
            piece.rc.top = m_top + m_lineAscent - piece.ascent;
            piece.rc.bottom = piece.rc.top + height;
            m_out.pieces.push_back(std::move(piece));
        }
        m_line.clear();
        m_top += m_lineAscent + m_lineDescent;
        m_x = m_left;
        m_lineAscent = m_lineDescent = 0;
    }

    // Closes a line that has words in it; returns the block's bottom.
    int Finish(FontKey key)
    {
        if (!m_line.empty())
            CloseLine(key);
        return m_top;
    }

    bool LineIsEmpty() const { return m_line.empty(); }

private:
    static bool SameFont(FontKey a, FontKey b)
    {
        return a.role == b.role && a.bold == b.bold && a.italic == b.italic;
    }

    HDC m_hdc;
    HtmlFonts& m_fonts;
    PageLayout& m_out;
    int m_left, m_right, m_top, m_x;
    int m_lineAscent = 0, m_lineDescent = 0;
    std::vector<PlacedText> m_line;
};

} // namespace

HtmlFonts::Entry& HtmlFonts::EntryFor(FontKey key)
{
    return m_entries[static_cast<size_t>(key.role) * 4 + (key.bold ? 2 : 0) + (key.italic ? 1 : 0)];
}

HFONT HtmlFonts::Font(FontKey key)
{
    Entry& e = EntryFor(key);
    if (!e.font) {
        const bool heading = key.role != FontRole::Body;
        e.font.Reset(CreateFontA(-FontHeight(key.role), 0, 0, 0, heading || key.bold ? FW_BOLD : FW_NORMAL,
            key.italic, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
            DEFAULT_PITCH | (heading ? FF_SWISS : FF_ROMAN), heading ? "Arial" : "Times New Roman"));
    }
    return e.font.Get();
}

const TEXTMETRICA& HtmlFonts::Metrics(HDC hdc, FontKey key)
{
    Entry& e = EntryFor(key);
    if (!e.measured) {
        const gdi::ScopedSelect select(hdc, Font(key));
        e.measured = GetTextMetricsA(hdc, &e.metrics) != FALSE;
        if (!e.measured) {
            e.metrics.tmHeight = FontHeight(key.role);
            e.metrics.tmAscent = e.metrics.tmHeight * 4 / 5;
        }
    }
    return e.metrics;
}

PageLayout LayOutPage(const HtmlDocument& doc, HDC hdc, HtmlFonts& fonts, int width)
{
    PageLayout layout;
    int y = kPageMargin;
    BlockKind previous = BlockKind::Paragraph;
    bool first = true;
    for (const HtmlBlock& block : doc.blocks) {
        const FontKey blockFont { RoleOf(block.kind), false, false };
        const int lineHeight = fonts.Metrics(hdc, blockFont).tmHeight;
        // Blocks are set apart by half a line; items of one list sit closer.
        if (!first)
            y += block.kind == BlockKind::ListItem && previous == BlockKind::ListItem ? 2 : lineHeight / 2;
        first = false;
        previous = block.kind;

        const int indent = std::max(0, std::min(block.listDepth, 8)) * kListIndent;
        const int left = kPageMargin + indent;
        const int right = std::max(left + 1, width - kPageMargin);
        if (block.kind == BlockKind::ListItem) {
            const TEXTMETRICA& tm = fonts.Metrics(hdc, blockFont);
            PlacedText bullet;
            const int cx = Extent(hdc, fonts.Font(blockFont), "\x95").cx;
            bullet.rc = { left - kListIndent / 2 - cx / 2, y, left - kListIndent / 2 - cx / 2 + cx,
                y + tm.tmHeight };
            bullet.ascent = tm.tmAscent;
            bullet.text.assign(1, '\x95');
            bullet.font = blockFont;
            layout.pieces.push_back(std::move(bullet));
        }

        LineBuilder lines(hdc, fonts, layout, left, right, y);
        bool pendingSpace = false;
        for (const HtmlRun& run : block.runs) {
            const FontKey key { blockFont.role, run.bold, run.italic };
            if (run.lineBreak) {
                lines.CloseLine(key);
                pendingSpace = false;
                continue;
            }
            std::string_view text = run.text;
            while (!text.empty()) {
                const size_t blank = text.find(' ');
                if (blank == 0) {
                    pendingSpace = true;
                    text.remove_prefix(1);
                    continue;
                }
                const std::string_view word = text.substr(0, blank);
                lines.AddWord(word, pendingSpace, key, run.link);
                pendingSpace = false;
                text.remove_prefix(word.size());
            }
        }
        y = lines.Finish(blockFont);
    }
    layout.height = y + kPageMargin;
    return layout;
}

int LinkAtPoint(const PageLayout& layout, POINT pagePt)
{
    for (const PlacedText& piece : layout.pieces) {
        if (piece.link >= 0 && gdi::Contains(piece.rc, pagePt))
            return piece.link;
    }
    return -1;
}

void PaintPage(HDC hdc, const PageLayout& layout, HtmlFonts& fonts, RECT clientRc, int scrollY)
{
    const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(hdc, &clientRc, white);
    const gdi::GdiObject<HBRUSH> linkBrush(CreateSolidBrush(RGB(0, 0, 255)));
    // Each piece sets its own font and colour; the DC's state comes back at the end.
    const gdi::ScopedSaveDC saved(hdc);
    SetBkMode(hdc, TRANSPARENT);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    for (const PlacedText& piece : layout.pieces) {
        const int top = piece.rc.top - scrollY;
        const int bottom = piece.rc.bottom - scrollY;
        if (bottom <= clientRc.top || top >= clientRc.bottom)
            continue;
        const gdi::ScopedSelect font(hdc, fonts.Font(piece.font));
        SetTextColor(hdc, piece.link >= 0 ? RGB(0, 0, 255) : RGB(0, 0, 0));
        TextOutA(hdc, piece.rc.left, top, piece.text.data(), static_cast<int>(piece.text.size()));
        if (piece.link >= 0) {
            // One pixel below the baseline, as the platform underlines.
            const RECT bar { piece.rc.left, top + piece.ascent + 1, piece.rc.right, top + piece.ascent + 2 };
            FillRect(hdc, &bar, linkBrush.Get());
        }
    }
}

} // namespace outside
