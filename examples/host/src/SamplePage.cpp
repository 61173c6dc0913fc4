// The sample page: a heading, a paragraph of text, a strip of drawing samples beside two styled
// text lines, a row of swatches drawn with jv32's colour, border and hatching helpers, and a
// chart beside the strip of drawing samples recorded as a metafile and bent through an arch.
#include "SamplePage.h"

#include "SampleFigures.h"
#include "SampleLibraryItems.h"

#include <jv32/Drawing.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <zqtext32/TLine.h>

#include <array>
#include <cstring>

namespace host {

namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kAccent = RGB(0, 64, 128);
// The strip of drawing samples: four shapes of its height with a third of it between them.
constexpr SIZE kShapeStripSize { 400, 80 };
// The styled text lines beside the strip, one above the other.
constexpr int kStyledLinesWidth = 200;

// A font of the given face and pixel height.
gdi::GdiObject<HFONT> MakeFont(const char* face, int height, int weight)
{
    return gdi::GdiObject<HFONT>(CreateFontA(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
}

void DrawHeading(HDC hdc, RECT rc)
{
    const gdi::GdiObject<HFONT> font = MakeFont("Times New Roman", 28, FW_BOLD);
    const gdi::ScopedSelect selection(hdc, font);
    SetTextColor(hdc, kAccent);
    const char* text = "Pravane sample page";
    DrawTextA(hdc, text, -1, &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

void DrawParagraph(HDC hdc, RECT rc)
{
    const gdi::GdiObject<HFONT> font = MakeFont("Arial", 14, FW_NORMAL);
    const gdi::ScopedSelect selection(hdc, font);
    SetTextColor(hdc, kInk);
    const char* text = "This page is drawn by the sample host on the virtual desktop with the platform "
                       "layer's windows, device contexts and fonts. Each component adds its part "
                       "of the page as it arrives.";
    DrawTextA(hdc, text, -1, &rc, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
}

// A row of shapes, each filled with its own brush and outlined with its own pen.
void DrawShapes(HDC hdc, RECT rc)
{
    struct Sample {
        COLORREF fill;
        int hatch; // -1 for a solid brush
    };
    constexpr std::array<Sample, 4> kSamples { {
        { RGB(220, 60, 60), -1 },
        { RGB(60, 160, 60), HS_DIAGCROSS },
        { RGB(60, 90, 200), -1 },
        { RGB(230, 180, 40), HS_CROSS },
    } };
    const int size = (gdi::Height(rc));
    const int gap = size / 3;
    int x = rc.left;
    for (size_t i = 0; i < kSamples.size(); ++i) {
        const Sample& sample = kSamples[i];
        const gdi::GdiObject<HBRUSH> brush(
            sample.hatch < 0 ? CreateSolidBrush(sample.fill) : CreateHatchBrush(sample.hatch, sample.fill));
        const gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, kInk));
        const gdi::ScopedSelect brushSelection(hdc, brush);
        const gdi::ScopedSelect penSelection(hdc, pen);
        const RECT box { x, rc.top, x + size, rc.bottom };
        switch (i) {
        case 0:
            Rectangle(hdc, box.left, box.top, box.right, box.bottom);
            break;
        case 1:
            Ellipse(hdc, box.left, box.top, box.right, box.bottom);
            break;
        case 2:
            RoundRect(hdc, box.left, box.top, box.right, box.bottom, size / 4, size / 4);
            break;
        default: {
            const POINT star[] = {
                { box.left + size / 2, box.top },
                { box.left + size * 2 / 3, box.top + size / 3 },
                { box.right, box.top + size / 3 },
                { box.left + size * 3 / 4, box.top + size * 2 / 3 },
                { box.right - size / 8, box.bottom },
                { box.left + size / 2, box.top + size * 4 / 5 },
                { box.left + size / 8, box.bottom },
                { box.left + size / 4, box.top + size * 2 / 3 },
                { box.left, box.top + size / 3 },
                { box.left + size / 3, box.top + size / 3 },
            };
            Polygon(hdc, star, static_cast<int>(std::size(star)));
            break;
        }
        }
        x += size + gap;
    }
}

// Two styled text lines: one with a shadow, one through an arch.
void DrawStyledLines(HDC hdc, RECT rc)
{
    const int half = (gdi::Height(rc)) / 2;
    DTLine shadow("Shadow");
    shadow.m_effect = { 51, { 1, 0, 0, 0 }, 30, 40, 0, 0 };
    shadow.EffectDef();
    shadow.SetPlaneColor(1, 1, RGB(230, 180, 40));
    shadow.SetPlaneColor(2, 1, RGB(120, 120, 160));
    shadow.Draw(hdc, rc.left, rc.top, gdi::Width(rc), half - 4, nullptr, nullptr, 0);

    DShapeSpline envelope = ArchEnvelope();
    DTLine arched("Arch");
    arched.SetAlign(0); // stretched to fill the arch
    arched.SetPlaneColor(1, 1, kAccent);
    arched.Draw(hdc, rc.left, rc.top + half, gdi::Width(rc), gdi::Height(rc) - half, &envelope, nullptr, 0);
}

// A change for ChangeHLS: a hue shift and lightness and saturation changes in percent.
DWORD HlsChange(int hueShift, int lightness, int saturation)
{
    return static_cast<BYTE>(hueShift) | (static_cast<DWORD>(static_cast<BYTE>(lightness)) << 8)
        | (static_cast<DWORD>(static_cast<BYTE>(saturation)) << 16);
}

// One swatch per hatching pattern, each a hue step round the accent colour: filled, hatched in
// a darker shade of itself and framed by a bevel in lighter and darker shades.
void DrawSwatches(HDC hdc, RECT rc)
{
    constexpr int kPatterns = 7;
    constexpr int kBevel = 2;
    constexpr int kGap = 12;
    constexpr int kHatchGap = 5;
    const COLORREF base = ChangeHLS(kAccent, HlsChange(0, 40, 0));
    const int width = (gdi::Width(rc) - (kPatterns - 1) * kGap) / kPatterns;
    for (int i = 0; i < kPatterns; ++i) {
        const COLORREF colour = ChangeHLS(base, HlsChange(i * 240 / kPatterns, 0, 0));
        RECT box { rc.left + i * (width + kGap) + kBevel, rc.top + kBevel, 0, rc.bottom - kBevel };
        box.right = box.left + width - 2 * kBevel;
        const gdi::GdiObject<HBRUSH> fill(CreateSolidBrush(colour));
        FillRect(hdc, &box, fill.Get());
        FillRectSemiTransparent(hdc, box.left, box.top, box.right, box.bottom,
            ChangeHLS(colour, HlsChange(0, -50, 0)), MAKELONG(i + 1, kHatchGap));
        DrawBorder(hdc, &box, kBevel, ChangeHLS(colour, HlsChange(0, 60, 0)),
            ChangeHLS(colour, HlsChange(0, -60, 0)));
    }
}

} // namespace

void DrawSamplePage(HDC hdc, const RECT& rc)
{
    FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(hdc, TRANSPARENT);
    const int margin = 16;
    RECT heading { rc.left + margin, rc.top + margin, rc.right - margin, rc.top + margin + 40 };
    DrawHeading(hdc, heading);
    RECT paragraph { heading.left, heading.bottom + 8, heading.right, heading.bottom + 48 };
    DrawParagraph(hdc, paragraph);
    RECT shapes { heading.left, paragraph.bottom + 12, heading.left + kShapeStripSize.cx,
        paragraph.bottom + 12 + kShapeStripSize.cy };
    DrawShapes(hdc, shapes);
    const int linesLeft = (shapes.right + heading.right - kStyledLinesWidth) / 2;
    RECT lines { linesLeft, paragraph.bottom, linesLeft + kStyledLinesWidth, shapes.bottom };
    DrawStyledLines(hdc, lines);
    RECT swatches { heading.left, shapes.bottom + 14, heading.right, shapes.bottom + 54 };
    DrawSwatches(hdc, swatches);
    const int figuresBottom = rc.top + kRichTextTop - margin;
    const int figuresTop = swatches.bottom + 16;
    DrawSampleChart(hdc, RECT { heading.left, figuresTop, shapes.right, figuresBottom });
    // The bent strip keeps about the strip's own proportions inside the arch; the library items
    // go below it.
    const int archHeight = (heading.right - shapes.right - 16) * 2 / 5;
    const int archTop = figuresTop;
    DrawThroughArch(hdc, RECT { shapes.right + 16, archTop, heading.right, archTop + archHeight },
        kShapeStripSize, DrawShapes);
    DrawSampleLibraryItems(
        hdc, RECT { shapes.right + 16, archTop + archHeight, heading.right, figuresBottom });
}

} // namespace host
