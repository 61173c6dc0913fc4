// Painting a flow: its background and the lines under each rectangle asked for, a shown selection
// inverted there again, its frame and label, the caret after; forgetting its measurements;
// handing an update to the reflow driver.
#include <jvword32/DWord.h>

#include "PieceKinds.h"
#include "PaintContext.h"
#include "ShownSelection.h"

#include <jvword32/DBox.h>
#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DText.h>
#include <jvword32/DWordObject.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <jv32/Services.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>

#include <windows.h>

#include <algorithm>
#include <string>

using richtext::IsKind;

namespace {

constexpr COLORREF kFrameDark = 0x606060;
constexpr COLORREF kFrameLight = 0xE0E0E0;
constexpr COLORREF kLabelColour = 0x808080;
constexpr COLORREF kLabelBackground = 0xFFFFFF;

// A line that floats stand beside, or a paragraph that clears them: drawing it means drawing
// the floats placed on lines above it too.
bool BesideFloats(const DPoint& p)
{
    DHardBreak* mark = p.GetHardBreak();
    if (!mark)
        return false;
    const int line = mark->PointToLine(p);
    return mark->GetLeftAlignMargin(line) > 0 || mark->GetRightAlignMargin(line) > 0
        || (mark->GetClear() & 3);
}

// Where drawing under a rectangle starts and ends: the positions at its corners, widened to
// whole pieces and up to the line on which the floats beside it are placed.
void DrawUnder(DPaint& paint, const DPoint& caret, const RECT& r)
{
    DPoint s = caret;
    DPoint e = caret;
    POINT topLeft { r.left, r.top };
    POINT bottomRight { r.right, r.bottom };
    s.FromXY(&topLeft, paint.metricsMode, nullptr, WP_POINT_BEFORE);
    e.FromXY(&bottomRight, paint.metricsMode, nullptr, WP_POINT_AFTER);
    if (!(s.GetPiece()->GetType() & PIECE_BREAK) || IsKind(s.GetPiece(), PIECE_CLOSING)) {
        --s;
        if (s != e && !(s.GetPiece()->GetType() & PIECE_BOX))
            ++s;
    }
    if (e.GetPiece()->GetType() & PIECE_BOX)
        ++e;
    if (s == e)
        ++e;
    if (s != e) {
        if (BesideFloats(s)) {
            s.StartOfLine();
            DPoint up = s;
            while (up.LineUp(0)) {
                up.StartOfLine();
                s = up;
                if (!BesideFloats(s))
                    break;
            }
        } else if (DPoint down = s; down.LineDown(0) && BesideFloats(down)) {
            s.StartOfLine();
        }
        if (IsKind(s.GetPiece(), PIECE_SECTION))
            ++s;
        s.DrawTo(e, &paint);
    } else if (IsKind(s.GetPiece(), PIECE_CLOSING)) {
        --s;
        s.DrawTo(e, &paint);
    }
}

} // namespace

long DWord::Draw(MSG* msg)
{
    if (!msg)
        return DrawWord(nullptr, BORDER_NONE, nullptr, 1);
    return DrawWord(reinterpret_cast<HDC>(msg->wParam), BORDER_NONE, reinterpret_cast<RECT*>(msg->lParam), 1);
}

long DWord::DrawWord(HDC dc, BORDER_TYPE border, RECT* rects, int count)
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    if (!m_visible || !view)
        return 0;
    // The target DC is this pass's; whatever was set before comes back, so a caller's DC that is
    // deleted after the pass is never drawn on or converted with again.
    const HDC previousTarget = view->GetTargetDC();
    view->SetTargetDC(dc);
    {
        richtext::PaintContext context(this, dc);
        DPaint& paint = context.paint;
        if (m_update->NeedToUpdate()) {
            RemeasureSizedByContent(true);
            m_update->UpdateX(ACTION_FULL_LAYOUT | ACTION_KEEP_CARET | ACTION_NUMBER_PARAGRAPH, REDRAW_NONE,
                &paint, nullptr, nullptr, 1);
            UpdateCaret(nullptr, 0);
        }

        const int focus = IsFocusGained();
        DWord* main = GetMainPointer();
        DWord* const savedCaller = m_caller;
        DWord* const savedParent = m_parent;
        RECT area {};
        if (main == this) {
            m_caller = this;
            m_parent = nullptr;
            GetScrollRect(&area);
            if (focus)
                HideCaret();
        } else {
            GetWrapRect(&area, 1);
        }
        DWord* background = this;
        while (background->m_parent && background->m_parent != background && background->IsTransparent())
            background = background->m_parent;

        if (!rects) {
            rects = &area;
            count = 1;
        }
        const bool selectionShown = richtext::ShowsSelection(*this, paint);
        for (int i = 0; i < count; ++i) {
            RECT r = rects[i];
            if (r.left == r.right && r.top == r.bottom)
                continue;
            if (area.left > area.right)
                std::swap(r.left, r.right);
            if (area.top > area.bottom)
                std::swap(r.top, r.bottom);
            // Nothing outside the view's rectangle shows: a region reaching below it (a long
            // paragraph laid out again) is drawn where it is seen.
            if (main == this && rects != &area) {
                r = gdi::Intersect(r, gdi::Normalized(area));
                if (gdi::IsEmpty(r))
                    continue;
            }
            // Whole lines are drawn under the rectangle; what lies outside it is already there,
            // and text drawn twice over itself would darken.
            gdi::ScopedSaveDC saved(paint.dc);
            IntersectClipRect(paint.dc, std::min(r.left, r.right), std::min(r.top, r.bottom),
                std::max(r.left, r.right), std::max(r.top, r.bottom));
            background->DrawBackground(paint.dc, paint.technology, &r);
            DrawUnder(paint, *m_caret, r);
            // The rectangle is drawn afresh: a shown selection is inverted again inside it, and
            // outside it stays as it stands.
            if (selectionShown)
                m_select->InverseStruct(&paint);
        }
        if (main == this) {
            m_caller = savedCaller;
            m_parent = savedParent;
        }
        DrawBorder(paint.dc, paint.technology, border ? border : m_borderType, nullptr);
        if (focus && paint.technology == DT_RASDISPLAY && !selectionShown)
            main->ShowCaret();
    }
    view->SetTargetDC(previousTarget);
    return 0;
}

void DWord::DrawBorder(HDC dc, int technology, int borderType, RECT* rect)
{
    // Dotted and inverted frames and the label are for the screen only.
    if (borderType != BORDER_3D && technology != DT_RASDISPLAY)
        return;
    RECT r;
    if (rect)
        r = *rect;
    else
        GetBorderRect(&r, 1);
    const bool solid = borderType == BORDER_3D;
    if (borderType == BORDER_DOTTED || borderType == BORDER_INVERTED || solid) {
        gdi::GdiObject<HPEN> pen(CreatePen(solid ? PS_SOLID : PS_DOT, 1, solid ? kFrameDark : 0));
        gdi::ScopedSelect usePen(dc, pen.Get());
        gdi::ScopedSelect useBrush(dc, GetStockObject(NULL_BRUSH));
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const int oldRop = borderType == BORDER_INVERTED ? SetROP2(dc, R2_NOTXORPEN) : 0;
        if (solid) {
            MoveToEx(dc, r.left, r.bottom - 1, nullptr);
            LineTo(dc, r.left, r.top);
            LineTo(dc, r.right - 1, r.top);
            gdi::GdiObject<HPEN> light(CreatePen(PS_SOLID, 1, kFrameLight));
            gdi::ScopedSelect useLight(dc, light.Get());
            LineTo(dc, r.right - 1, r.bottom - 1);
            LineTo(dc, r.left, r.bottom - 1);
        } else {
            Rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
        }
        if (borderType == BORDER_INVERTED)
            SetROP2(dc, oldRop);
        SetBkMode(dc, oldMode);
    }
    const char* name = GetBorderName();
    if (!name || !*name || IsScrollable())
        return;
    const std::string face = richtext::LoadEngineString(IDS_BORDER_LABEL_FACE);
    gdi::GdiObject<HFONT> font(
        CreateFontA(12, 0, 0, 0, FW_BOLD, 0, 0, 0, GetDefaultCharset(), 0, 0, 0, 0, face.c_str()));
    gdi::ScopedSelect useFont(dc, font.Get());
    const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    const COLORREF oldText = SetTextColor(dc, kLabelColour);
    const COLORREF oldBackground = SetBkColor(dc, kLabelBackground);
    const int oldMode = SetBkMode(dc, OPAQUE);
    TextOutA(
        dc, (r.left + r.right) / 2, r.top + 3, name, static_cast<int>(std::char_traits<char>::length(name)));
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBackground);
    SetTextColor(dc, oldText);
    SetTextAlign(dc, oldAlign);
}

void DWord::UpdateMetrics()
{
    DContext& tree = *m_context;
    for (POSITION node = tree.GetRootPosition(); node; node = tree.GetNextInOrder(node)) {
        DPiece* piece = tree.GetKind(node) != NODE_END ? tree.GetAt(node) : nullptr;
        if (!piece)
            continue;
        piece->ResetMetrics();
        const int type = piece->GetType();
        if ((type & PIECE_BOX) && !IsPieceKind(type, PIECE_TAB))
            static_cast<DBox*>(piece)->SetLogSize(0, 0, 0, 1);
        if (DWordObject* object = DWordObject::FromPiece(piece))
            object->UpdateMetrics(SIZE { 0, 0 });
        if (IsPieceKind(type, PIECE_PARAGRAPH))
            static_cast<DHardBreak*>(piece)->UpdateMetrics();
        else if (type & PIECE_TEXT)
            static_cast<DText*>(piece)->DeleteSubPieces();
    }
    m_update->InvalidateWrap();
}

void DWord::Update(
    ACTION_FLAG flags, REDRAW_FLAG redraw, DPaint* paint, DPoint* where, DSymbol* symbol, int count)
{
    if (GetProcessorCount() == 0)
        return;
    m_update->Update(flags, redraw, paint, where, symbol, count);
}
