// What a flow asks of its current view: the window, scrolling, modes, the caret and the host's
// events. Without a view the defaults hold.
#include <jvword32/DWord.h>

#include <jvword32/DProcessor.h>

HWND DWord::GetWindow()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->GetWindow() : nullptr;
}

int DWord::GetXScroll()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->GetXScroll() : 0;
}

void DWord::SetXScroll(int x)
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->SetXScroll(x);
}

int DWord::GetYScroll()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->GetYScroll() : 0;
}

void DWord::SetYScroll(int y)
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->SetYScroll(y);
}

int DWord::GetScrollLine()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->GetScrollLine() : 0;
}

void DWord::GetScrollRect(RECT* r)
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    if (view)
        view->GetScrollRect(r);
    else
        *r = RECT {};
}

int DWord::IsInsertMode()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->IsInsertMode() : 1;
}

int DWord::IsShowBreaksMode()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->IsShowBreaksMode() : 0;
}

int DWord::IsFocusGained()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->IsFocusGained() : 0;
}

void DWord::SetTargetDC(HDC dc)
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->SetTargetDC(dc);
}

int DWord::DoEventAction(DPoint* p, UNDO_MODE mode, void** out)
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    if ((m_eventMask & EVENT_SUPPRESSED) || !view)
        return 0;
    return view->DoEventAction(this, p, mode, out);
}

void DWord::UpdateMenuState()
{
    m_eventMask |= EVENT_MENU_STATE;
    DoEventAction(nullptr, UNDO_NONE, nullptr);
}
