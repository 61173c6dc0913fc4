// The caret: placed at its flow's caret position (slanted for italic text, scrolled into view),
// drawn as an inverting line on the flow's DC, blinking on the view's timer.
#include <jvword32/DCaret.h>

#include "FlowDC.h"
#include "PaintContext.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DPiece.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DText.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/DWord.h>
#include <jvword32/DWordObject.h>
#include <jvword32/TextHelpers.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The slant given to italic text whose outline says upright: 7/24 of the height.
constexpr int kScriptSlopeRise = 24;
constexpr int kScriptSlopeRun = 7;
constexpr int kScriptAngle = -164;
// The caret while a drag and drop is under way.
constexpr COLORREF kDragColour = RGB(0xC0, 0xC0, 0xC0);

bool InClip(HDC dc, POINT p)
{
    RECT clip;
    if (GetClipBox(dc, &clip) == ERROR)
        return false;
    return p.x >= clip.left && p.x < clip.right && p.y >= clip.top && p.y < clip.bottom;
}

// The piece whose font sizes the caret: the one before the position, passing boxes forward; a
// break or tab met there gives way to the piece after the position.
DPiece* SizingPiece(const DPoint& position)
{
    DPoint walk = position;
    --walk;
    while (walk.GetPiece() && IsPieceKind(walk.GetPiece()->GetType(), PIECE_BOX)) {
        if (!++walk)
            break;
    }
    DPiece* piece = walk.GetPiece();
    if (!piece)
        return nullptr;
    const int type = piece->GetType();
    if (IsPieceKind(type, PIECE_BREAK) || IsPieceKind(type, PIECE_TAB))
        piece = position.GetNextPiece(0);
    return piece;
}

} // namespace

DCaret::~DCaret()
{
    m_bHidden = 1;
    m_bDrawn = 0;
}

void DCaret::Activate(DWord* flow)
{
    m_pWord = flow;
    m_bActive = 1;
    m_bHidden = 1;
    Show();
}

void DCaret::DisActivate()
{
    DropLeadByte();
    Erase();
    m_bHidden = 1;
    m_bActive = 0;
}

void DCaret::Show()
{
    if (!m_bActive || !m_bHidden)
        return;
    m_bHidden = 0;
    m_nTicks = 0;
    if (!m_bDrawn)
        Draw();
}

void DCaret::Hide()
{
    // While a drag and drop is under way the timer draws a hidden caret too.
    if (m_bHidden && !(m_pWord && m_pWord->IsOnDragDrop()))
        return;
    Erase();
    m_bHidden = 1;
}

void DCaret::Erase()
{
    if (m_bDrawn)
        Draw();
}

void DCaret::AttachWord(DWord* flow)
{
    if (flow == m_pWord)
        return;
    DropLeadByte(); // its trail byte would land in another flow
    Erase();
    if (flow)
        m_pWord = flow;
}

void DCaret::DetachWord(DWord* flow)
{
    if (!flow || flow != m_pWord)
        return;
    DropLeadByte();
    Erase();
    m_bHidden = 1;
    m_pWord = nullptr;
}

void DCaret::Update(DWord* flow, int* lineStart, int scroll)
{
    AttachWord(flow);
    if (!m_pWord)
        return;
    DPoint& position = m_pWord->GetCaretPosition();
    position.Correct();
    DHardBreak* mark = position.GetHardBreak();
    if (!mark)
        return;
    const richtext::FlowDC held(m_pWord);
    const HDC dc = held.Get();
    if (!dc)
        return;
    const SIZE wrap = m_pWord->GetWrapSize();
    if (wrap.cx == 0 || m_pWord->GetDeviceTechnology(dc) != DT_RASDISPLAY)
        return;
    DLinePos line {};
    if (!mark->PointToLinePos(position, &line))
        line.line = -1;
    if (lineStart && *lineStart == 0 && line.line > 0 && line.offset == 0)
        --line.line; // shown at the end of the line above
    if (line.line < 0) {
        // The paragraph is not laid out: the reflow places the caret when it is.
        richtext::PaintContext context(m_pWord, dc);
        m_pWord->GetUpdate()->UpdateX(
            ACTION_FULL_LAYOUT | ACTION_QUIET, 0, &context.paint, nullptr, nullptr, 1);
        return;
    }
    // A caret on the screen moves line and all: erase it where it was.
    const bool wasDrawn = m_bDrawn != 0;
    Erase();
    DMetrics lineMetrics;
    mark->GetLineMetrics(line.line, lineMetrics);
    position.ToXY(&m_ptCaret, WP_METRICS_LAZY, lineStart);
    m_bLineStart = lineStart ? *lineStart : 1;
    DMetrics pieceMetrics;
    DPiece* piece = SizingPiece(position);
    if (piece)
        piece->GetMetrics(WP_METRICS_LAZY, dc, m_pWord->IsTextOutMode(), 0, &pieceMetrics);
    if (pieceMetrics.height == 0 || pieceMetrics.ascent == 0)
        pieceMetrics = lineMetrics;
    m_ptCaret.y += (lineMetrics.ascent - pieceMetrics.ascent) * Sign(wrap.cy);
    m_nWidth = 2;
    m_nHeight = pieceMetrics.height;
    m_nSlopeRise = 1;
    m_nSlopeRun = 0;
    m_nItalicAngle = 0;
    if (piece && IsPieceKind(piece->GetType(), PIECE_TEXT))
        TakeSlant(dc, piece);
    RECT scrollRect {};
    m_pWord->GetScrollRect(&scrollRect);
    if (scroll && m_pWord->GetMainPointer() && m_pWord->GetMainPointer()->IsScrollable()
        && !gdi::IsEmpty(scrollRect))
        ScrollIntoView(scrollRect);
    if (wasDrawn && !m_bDrawn)
        Draw();
}

// Italic text slants the caret as its font's outline says; an upright outline of a font that
// asks for italic or is of the script family gets the usual slant.
void DCaret::TakeSlant(HDC dc, DPiece* piece)
{
    LOGFONTA font {};
    static_cast<DText*>(piece)->GetLogFont(&font);
    if (font.lfHeight == 0 && font.lfFaceName[0] == 0)
        return;
    gdi::GdiObject<HFONT> created(CreateFontIndirectA(&font));
    if (!created.Get())
        return;
    gdi::ScopedSelect select(dc, created.Get());
    OUTLINETEXTMETRICA outline {};
    outline.otmSize = sizeof(outline);
    if (GetOutlineTextMetricsA(dc, sizeof(outline), &outline)) {
        m_nSlopeRise = outline.otmsCharSlopeRise;
        m_nSlopeRun = outline.otmsCharSlopeRun;
        m_nItalicAngle = outline.otmItalicAngle;
    }
    // Upright whatever the rise: a run of 0 gives no slant.
    const bool upright = m_nSlopeRun == 0 && m_nItalicAngle == 0;
    const bool script
        = (font.lfPitchAndFamily & 0xFC) == FF_SCRIPT || outline.otmPanoseNumber.bFamilyType == 3;
    if (upright && (font.lfItalic || script)) {
        m_nSlopeRise = kScriptSlopeRise;
        m_nSlopeRun = kScriptSlopeRun;
        m_nItalicAngle = kScriptAngle;
    }
}

// Scrolls the view by whole lines until the caret shows in the scroll rectangle.
void DCaret::ScrollIntoView(RECT scroll)
{
    DProcessor* view = m_pWord->GetProcessor(m_pWord->GetCurrentProcessorID());
    HWND window = view ? view->GetWindow() : nullptr;
    if (!window)
        return;
    const int line = std::max(1, m_pWord->GetScrollLine());
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    // The last position shows the end of the content, as the scroll bars stop there.
    auto last = [&](int bar, int extent) {
        int low = 0;
        int high = 0;
        GetScrollRange(window, bar, &low, &high);
        return std::max(0, high - extent);
    };
    if (style & WS_HSCROLL) {
        int position = m_pWord->GetXScroll();
        const int maximum = last(SB_HORZ, gdi::Width(scroll));
        int amount = 0;
        if (m_ptCaret.x < scroll.left) {
            while (m_ptCaret.x < scroll.left && position > 0) {
                const int step = std::min(line, position);
                amount += step;
                m_ptCaret.x += step;
                position -= step;
            }
        } else {
            while (m_ptCaret.x > scroll.right && position < maximum) {
                const int step = std::min(line, maximum - position);
                amount -= step;
                m_ptCaret.x -= step;
                position += step;
            }
        }
        if (amount)
            view->ScrollWindow(m_pWord, 0, position, amount);
    }
    if (style & WS_VSCROLL) {
        int position = m_pWord->GetYScroll();
        const int maximum = last(SB_VERT, gdi::Height(scroll));
        int amount = 0;
        if (m_ptCaret.y < scroll.top) {
            while (m_ptCaret.y < scroll.top && position > 0) {
                const int step = std::min(line, position);
                amount += step;
                m_ptCaret.y += step;
                position -= step;
            }
        } else {
            while (m_ptCaret.y + m_nHeight > scroll.bottom && position < maximum) {
                const int step = std::min(line, maximum - position);
                amount -= step;
                m_ptCaret.y -= step;
                position += step;
            }
        }
        if (amount)
            view->ScrollWindow(m_pWord, 1, position, amount);
    }
}

void DCaret::BeforeUpdate(int bar, int shift)
{
    if (!m_pWord)
        return;
    DProcessor* view = m_pWord->GetProcessor(m_pWord->GetCurrentProcessorID());
    // A flow other than the main one moves with the view's pixels: a cell through the origin its
    // word object was drawn at, any other flow itself.
    if (view && m_pWord->GetMainPointer() != m_pWord) {
        if (DWordObject* holder = m_pWord->GetParentWordObject()) {
            const int axis = bar == 1 ? 5 : 4;
            holder->SetHostValue(axis, holder->GetHostValue(axis) + shift);
        } else {
            RECT r {};
            m_pWord->GetRect(&r, 1);
            r = bar == 1 ? gdi::Offset(r, 0, shift) : gdi::Offset(r, shift, 0);
            m_pWord->Resize(&r, 0);
        }
    }
    Update(m_pWord, nullptr, 0);
}

void DCaret::Draw()
{
    if (!m_pWord || !m_bActive)
        return;
    const richtext::FlowDC held(m_pWord);
    const HDC dc = held.Get();
    if (!dc)
        return;
    if (m_bDrawn) {
        // Taken away with the pen it was drawn with, whatever the caret's colour is now.
        DrawLine(dc, m_crLast, m_nDrawnWidth);
    } else {
        const bool dragging = m_pWord->IsOnDragDrop() != 0;
        m_crLast = dragging ? kDragColour : RGB(0, 0, 0);
        m_nDrawnWidth = m_nWidth + (dragging ? 1 : 0);
        DrawLine(dc, m_crLast, m_nDrawnWidth);
    }
    // The state follows the toggle even when the line fell outside the clip: nothing is on the
    // screen to erase, and the next toggle draws it where it can be seen.
    m_bDrawn = !m_bDrawn;
}

void DCaret::DrawLine(HDC dc, COLORREF colour, int width)
{
    const SIZE wrap = m_pWord->GetWrapSize();
    int dx = 0;
    if ((m_nSlopeRise != 1 || m_nSlopeRun != 0 || m_nItalicAngle != 0) && m_nSlopeRise != 0) {
        const double k = std::abs(static_cast<double>(m_nSlopeRun) / m_nSlopeRise);
        dx = Sign(wrap.cx) * -Sign(m_nItalicAngle) * (static_cast<int>(m_nHeight * k) >> 1);
    }
    const POINT top { m_ptCaret.x + dx, m_ptCaret.y };
    const POINT bottom { m_ptCaret.x - dx, m_ptCaret.y + Sign(wrap.cy) * m_nHeight };
    if (!InClip(dc, top) && !InClip(dc, bottom))
        return;
    gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, width, colour));
    gdi::ScopedSelect selectPen(dc, pen.Get());
    const int oldMix = SetROP2(dc, R2_NOTXORPEN);
    MoveToEx(dc, top.x, top.y, nullptr);
    LineTo(dc, bottom.x, bottom.y);
    SetROP2(dc, oldMix);
}

void DCaret::GetSlope(int* rise, int* run, int* angle) const
{
    if (rise)
        *rise = m_nSlopeRise;
    if (run)
        *run = m_nSlopeRun;
    if (angle)
        *angle = m_nItalicAngle;
}
