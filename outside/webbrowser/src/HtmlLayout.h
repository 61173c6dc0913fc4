// Laying a page out for a window width: words wrapped into lines with the platform's fonts,
// and painting the result.
#pragma once

#include "HtmlDocument.h"

#include <pravane/gdi/Guards.h>
#include <win32/WinTypes.h>
#include <win32/Gdi.h>

#include <array>
#include <string>
#include <vector>

namespace outside {

// Which font a piece of text is drawn with.
enum class FontRole { Body, Heading1, Heading2, Heading3 };

struct FontKey {
    FontRole role = FontRole::Body;
    bool bold = false;
    bool italic = false;
};

// The fonts a page uses, made on first use and kept until the set goes.
class HtmlFonts {
public:
    HtmlFonts() = default;
    HtmlFonts(const HtmlFonts&) = delete;
    HtmlFonts& operator=(const HtmlFonts&) = delete;

    HFONT Font(FontKey key);
    // The font's metrics, measured through `hdc` the first time.
    const TEXTMETRICA& Metrics(HDC hdc, FontKey key);

private:
    struct Entry {
        gdi::GdiObject<HFONT> font;
        bool measured = false;
        TEXTMETRICA metrics {};
    };
    Entry& EntryFor(FontKey key);
    std::array<Entry, 16> m_entries {};
};

// One piece of text at its place on the page (page coordinates: the top of the page is 0).
struct PlacedText {
    RECT rc {}; // the text's cell: left/top where it is drawn, right/bottom from its extent
    int ascent = 0;
    std::string text;
    FontKey font;
    int link = -1;
};

struct PageLayout {
    std::vector<PlacedText> pieces;
    int height = 0; // the page's height, bottom margin included
};

inline constexpr int kPageMargin = 8;
inline constexpr int kListIndent = 24;

// Lays the document out for `width` pixels; `hdc` measures text. Words that do not fit the
// remaining width start a new line; a word wider than a whole line stands alone on its line.
PageLayout LayOutPage(const HtmlDocument& doc, HDC hdc, HtmlFonts& fonts, int width);

// The link under a point of the page, or -1.
int LinkAtPoint(const PageLayout& layout, POINT pagePt);

// Paints the part of the page that shows in `clientRc` when the page is scrolled down by
// `scrollY`: a white background, black text, links blue and underlined.
void PaintPage(HDC hdc, const PageLayout& layout, HtmlFonts& fonts, RECT clientRc, int scrollY);

} // namespace outside
