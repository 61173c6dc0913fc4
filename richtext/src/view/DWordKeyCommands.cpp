// The flow's side of the caret and keyboard: the view's caret as the flow reaches it.
#include <jvword32/DWord.h>

#include <jvword32/DCaret.h>
#include <jvword32/DProcessor.h>

void DWord::DrawCaret()
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->GetCaret().Draw();
}

int DWord::GetYScrollPage()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->GetYScrollPage() : 0;
}
