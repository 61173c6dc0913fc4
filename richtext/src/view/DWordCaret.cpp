// The caret of the flow's current view: the flow shows, hides and places it through the view.
#include <jvword32/DWord.h>

#include <jvword32/DCaret.h>
#include <jvword32/DProcessor.h>

void DWord::ShowCaret()
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->GetCaret().Show();
}

void DWord::HideCaret()
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->GetCaret().Hide();
}

void DWord::UpdateCaret(int* p, int scroll)
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->GetCaret().Update(nullptr, p, scroll);
}
