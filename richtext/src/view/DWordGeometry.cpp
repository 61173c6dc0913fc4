// A flow's place in its view: its rectangles with the margins, and the size of its laid-out
// content, which the reflow driver keeps up to date after each layout.
#include <jvword32/DWord.h>

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/DWordObject.h>
#include <jvword32/TextHelpers.h>
#include <jvword32/WorkCounts.h>

#include "WidthTally.h"

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// A scrolling flow's wrap rectangle has no bottom to speak of.
constexpr LONG kOpenBottom = 0xFFFF;

} // namespace

void DWord::SetEventMask(int mask)
{
    if ((m_eventMask & EVENT_SUPPRESSED) && mask != 0)
        return;
    m_eventMask = mask;
}

void DWord::SetRect(RECT r)
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->SetRect(this, r);
}

void DWord::SetBorderRect(RECT r)
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->SetBorderRect(this, r);
}

void DWord::GetRect(RECT* r, int truePosition)
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    *r = view ? view->GetRect(this) : RECT {};
    if (truePosition)
        SetTruePosition(r);
}

void DWord::GetBorderRect(RECT* r, int truePosition)
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    *r = view ? view->GetBorderRect(this) : RECT {};
    if (truePosition)
        SetTruePosition(r);
}

void DWord::GetWrapRect(RECT* r, int truePosition)
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    *r = view ? view->GetWrapRect(this) : RECT {};
    if (truePosition)
        SetTruePosition(r);
}

void DWord::SetTruePosition(RECT* r)
{
    if (GetMainPointer() == this) {
        *r = gdi::Offset(*r, -GetXScroll(), -GetYScroll());
        return;
    }
    // A cell placed inside its word object stands where the object was last drawn, and so on
    // outwards while the holding object is itself placed inside the one around it.
    POINT offset {};
    if (m_positionType == 1) {
        for (DWord* flow = this; flow;) {
            DWordObject* holder = flow->GetParentWordObject();
            if (!holder)
                break;
            offset.x += holder->GetHostValue(4);
            offset.y += holder->GetHostValue(5);
            flow = holder->GetHostValue(3) == 1 ? holder->GetWord() : nullptr;
        }
    }
    *r = gdi::Offset(*r, offset.x, offset.y);
}

void DWord::SetPosition(POINT p, int type)
{
    if (GetProcessor(m_currentProcessor)) {
        RECT r;
        GetRect(&r);
        r = gdi::Offset(r, p.x - r.left, p.y - r.top);
        Resize(&r, 0);
    }
    m_positionType = type;
}

SIZE DWord::GetWrapSize()
{
    RECT wrap;
    GetWrapRect(&wrap);
    return SIZE { gdi::Width(wrap), gdi::Height(wrap) };
}

int DWord::IsScrollable()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->IsScrollable(this) : 0;
}

void DWord::Resize(RECT* r, int redraw)
{
    if (!r || !GetProcessor(m_currentProcessor))
        return;
    SetRect(*r);
    SetBorderRect(*r);
    const int dx = Sign(gdi::Width(*r));
    const int dy = Sign(gdi::Height(*r));
    RECT wrap = *r;
    if (GetMainPointer() == this) {
        if (IsScrollable())
            wrap.bottom = kOpenBottom;
        wrap.left += dx * GetLeftMargin();
        wrap.right -= dx * GetRightMargin();
        wrap.top += dy * GetTopMargin();
        wrap.bottom -= dy * GetBottomMargin();
    }
    // Margins wider than the rectangle meet in its middle, wherever the rectangle stands.
    if (dx * (wrap.left - wrap.right) > 0)
        wrap.left = wrap.right = (r->left + r->right) / 2;
    if (dy * (wrap.top - wrap.bottom) > 0)
        wrap.top = wrap.bottom = (r->top + r->bottom) / 2;
    SetWrapRect(wrap, redraw);
}

void DWord::SetWrapRect(RECT r, int redraw)
{
    const int savedMask = m_eventMask;
    if (!redraw)
        m_eventMask |= EVENT_SUPPRESSED;
    const SIZE old = GetWrapSize();
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->SetWrapRect(this, r);
    const LONG width = std::abs(gdi::Width(r));
    const LONG height = std::abs(gdi::Height(r));
    // Lines broken for another width are stale.
    if (width != std::abs(old.cx) || width == 0)
        m_update->InvalidateWrap();
    if (redraw && !IsScrollable()
        && (width != std::abs(old.cx) || height != std::abs(old.cy) || width == 0 || height == 0))
        m_update->Update(ACTION_FULL_LAYOUT, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
    if (redraw)
        UpdateCaret(nullptr, 0);
    m_eventMask = savedMask;
}

void DWord::SetContentSize(SIZE size, int extra, int full)
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->SetContentSize(this, size, extra, full);
}

void DWord::GetContentSize(SIZE* size, int* extra, int full)
{
    // Without a size from the caller the measure still needs somewhere to go.
    SIZE measured {};
    SIZE* out = size ? size : &measured;
    if (DProcessor* view = GetProcessor(m_currentProcessor)) {
        view->GetContentSize(this, out, extra, full);
        if ((size && size->cx && size->cy) || (!size && extra && *extra))
            return;
    }
    *out = SIZE {};
    int allowance = 0;
    auto widths = std::make_unique<richtext::WidthTally>();
    DPoint p = *m_caret;
    p.GoToHead();
    DHardBreak* last = nullptr;
    for (bool more = IsPieceKind(p.GetPiece()->GetType(), PIECE_PARAGRAPH) || p.NextBreak(); more;
         more = p.NextBreak()) {
        last = static_cast<DHardBreak*>(p.GetPiece());
        ++richtext::Work().paragraphsMeasured;
        const int align = last->GetHAlign(0);
        const DLineInfo* info = last->GetCurrentLineInfo();
        const richtext::ParagraphWidth paragraph { full ? last->GetTotalWidth(align)
                                                        : last->GetWidthOfLines(align, -1, 0),
            info ? info->lastLineOffset : 0 };
        out->cx = std::max<LONG>(out->cx, paragraph.width);
        out->cy += last->GetHeightOfLines(-1) + last->GetClearOffset();
        allowance = std::max(allowance, paragraph.allowance);
        widths->Add(paragraph);
    }
    if (!out->cx && !out->cy)
        return;
    // Floats still beside the last paragraph reach below it.
    if (last) {
        if (const DLineInfo* info = last->GetCurrentLineInfo())
            out->cy += info->GetFloatDepth();
    }
    if (extra)
        *extra = allowance;
    SetContentSize(*out, allowance, full);
    m_update->KeepWidths(full, std::move(widths));
}

std::optional<DUpdateWord::Widest> DUpdateWord::WidestAfter(
    const LaidOutSizes& sizes, int full, LONG width, int allowance)
{
    const auto at = static_cast<size_t>(std::max(m_pWord->GetCurrentProcessorID(), 0)) * 2 + (full ? 1 : 0);
    richtext::WidthTally* widths = at < m_widths.size() ? m_widths[at].get() : nullptr;
    if (widths && widths->Widest() == width && widths->WidestAllowance() == allowance) {
        auto paragraph = [full](const LaidOutSizes::Paragraph& p) {
            return richtext::ParagraphWidth { full ? p.fullWidth : p.width, p.allowance };
        };
        bool inStep = true;
        for (const LaidOutSizes::Paragraph& p : sizes.before)
            inStep = widths->Remove(paragraph(p)) && inStep;
        for (const LaidOutSizes::Paragraph& p : sizes.after)
            widths->Add(paragraph(p));
        if (inStep)
            return Widest { widths->Widest(), widths->WidestAllowance() };
        m_widths[at].reset();
        return std::nullopt;
    }
    // The widest paragraph stays known unless one as wide as it got narrower.
    auto widest = [](LONG stored, int before, int after) -> std::optional<LONG> {
        if (after >= stored)
            return after;
        if (before < stored)
            return stored;
        return std::nullopt;
    };
    const auto cx = widest(
        width, full ? sizes.oldFullWidth : sizes.oldWidth, full ? sizes.newFullWidth : sizes.newWidth);
    const auto extra = widest(allowance, sizes.oldAllowance, sizes.newAllowance);
    if (!cx || !extra)
        return std::nullopt;
    return Widest { *cx, static_cast<int>(*extra) };
}

void DUpdateWord::KeepContentSize(const LaidOutSizes& sizes, bool settled)
{
    DProcessor* view = m_pWord->GetProcessor(m_pWord->GetCurrentProcessorID());
    if (!view)
        return;
    SIZE wrapped {};
    SIZE full {};
    int allowance = 0;
    view->GetContentSize(m_pWord, &wrapped, &allowance, 0);
    view->GetContentSize(m_pWord, &full, nullptr, 1);
    const int dy = m_wrap.m_nNewHeight - m_wrap.m_nOldHeight;
    // The unwrapped size is measured only for flows that do not scroll; one never measured
    // stays so.
    const bool fullStored = full.cx && full.cy;
    std::optional<Widest> widest;
    std::optional<Widest> widestFull;
    if (settled && wrapped.cx && wrapped.cy) {
        widest = WidestAfter(sizes, 0, wrapped.cx, allowance);
        widestFull = fullStored ? WidestAfter(sizes, 1, full.cx, allowance) : widest;
    }
    // Both sizes share the allowance, so they are kept or measured again together.
    if (!widest || !widestFull || widest->allowance != widestFull->allowance) {
        view->SetContentSize(m_pWord, SIZE {}, 0, 1);
        view->SetContentSize(m_pWord, SIZE {}, 0, 0);
        ForgetWidths();
        return;
    }
    view->SetContentSize(m_pWord, SIZE { widest->width, wrapped.cy + dy }, widest->allowance, 0);
    if (fullStored)
        view->SetContentSize(m_pWord, SIZE { widestFull->width, full.cy + dy }, widest->allowance, 1);
}
