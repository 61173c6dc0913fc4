// A box's frame and handles while it is selected, and what a box asks of the view it stands in:
// device and logical units, and its size in every view of its flow.
#include <jvword32/DBox.h>

#include "CurrentViewScope.h"

#include <jvword32/DBoxTracker.h>
#include <jvword32/DWord.h>

#include <windows.h>

void DBoxTrackerDeleter::operator()(DBoxTracker* tracker) const
{
    delete tracker;
}

void DBox::UpdateTracking(RECT rect, int)
{
    POINT corners[2] = { { rect.left, rect.top }, { rect.right, rect.bottom } };
    if (DWord* flow = GetWord())
        flow->ToLP(corners, 2);
    SetLogSize(corners[1].x - corners[0].x, corners[1].y - corners[0].y, 1, 1);
}

void DBox::DeSelect()
{
    // Repainting what the frame covered comes with the view's window.
    m_tracker.reset();
}

int DBox::Select(HDC dc, const RECT& deviceRect)
{
    UINT mask = CanTrackRect();
    if (mask == 0)
        return 0;
    if (!m_tracker) {
        if (HIWORD(mask) == 0)
            mask |= LOWORD(mask) == 1 ? 0x40000u : 0x90000u;
        if (LOWORD(mask) == 0)
            mask |= 0xFFFFu;
        m_tracker.reset(new DBoxTracker(&deviceRect, mask, this));
    }
    if (dc)
        m_tracker->Draw(dc);
    return 1;
}

int DBox::Track(HWND window, POINT point)
{
    if (!m_tracker || m_tracker->HitTest(point) == DBoxTracker::kHitMiddle
        || m_tracker->HitTestHandles(point) == DBoxTracker::kHitNothing)
        return 0;
    const int changed = m_tracker->Track(window, point, 0, nullptr);
    // The box follows the drag as it goes. A drag that ends where it began (Escape, the right
    // button, a release at the start) ends here as well: the box takes that rectangle back.
    UpdateTracking(m_tracker->GetRect(), 1);
    return changed;
}

void DBox::MoveTrackerRect(POINT point, int follow)
{
    if (!m_tracker)
        return;
    if (DWord* flow = GetWord())
        flow->ToDP(&point, 1);
    m_tracker->MoveTo(nullptr, point.x, point.y, follow);
}

void DBox::CalcTrueRect(RECT* rect)
{
    if (m_tracker)
        m_tracker->GetTrueRect(rect);
}

int DBox::SetCursor(UINT, LONG lParam)
{
    const UINT hit = LOWORD(lParam);
    if (!m_tracker || hit == static_cast<UINT>(DBoxTracker::kHitMiddle))
        return 0;
    return m_tracker->SetCursor(nullptr, hit);
}

int DBox::GetSpecialWidth(HDC, int, int, DMetrics* metrics)
{
    if (!(GetAlign(0) & 0x1))
        return 0;
    // A floating box stands in its line as a 5-pixel anchor.
    POINT points[2] = { { 0, 0 }, { 5, 0 } };
    if (DWord* flow = GetWord())
        flow->ToLP(points, 2);
    metrics->width = points[1].x - points[0].x;
    metrics->height = metrics->ascent = metrics->leading = 0;
    return 1;
}

void DBox::SetLogSize(int cx, int cy, int, int allViews)
{
    DWord* flow = GetWord();
    if (!flow || flow->GetProcessorCount() == 0)
        return;
    const int current = flow->GetCurrentProcessorID();
    for (int id = 0; allViews && id < flow->GetProcessorCount(); ++id) {
        if (id == current)
            continue;
        const richtext::CurrentViewScope scope(*flow->GetProcessor(id));
        Resize(SIZE { cx, cy });
    }
    // The reflow that follows a resize comes with the layout driver.
    Resize(SIZE { cx, cy });
}
