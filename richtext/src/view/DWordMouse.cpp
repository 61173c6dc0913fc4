// What the mouse asks of a flow: the drag-and-drop state, the caret's auto-scroll bits, the
// view's scroll-bar mode and the context menu.
#include <jvword32/DWord.h>

#include <jvword32/DCaret.h>
#include <jvword32/DDragDrop.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>

#include <windows.h>

int DWord::IsOnDragDrop()
{
    return dragDrop && dragDrop->IsDragging();
}

void DWord::SetDragDropCursor(int drop)
{
    if (dragDrop)
        SetCursor(dragDrop->GetCursor(drop));
}

void DWord::CaretSetScroll(int bits)
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->GetCaret().SetScroll(bits);
}

void DWord::CaretResetTimer()
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->GetCaret().ResetTimer();
}

int DWord::GetScrollType()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->GetScrollBarMode() : 0;
}

void DWord::ProcessPopup(POINT point)
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    HWND window = GetWindow();
    if (!view || !window)
        return;
    if (point.x == -1 || point.y == -1) {
        // Asked for from the keyboard: the menu opens at the caret.
        m_caret->ToXY(&point, WP_METRICS_LAZY, nullptr);
        ToDP(&point, 1);
        ClientToScreen(window, &point);
    }
    view->ProcessPopup(point);
}
