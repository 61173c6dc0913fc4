// The flow's side of the caret and keyboard: the view's caret as the flow reaches it.
#include <jvword32/DWord.h>

#include <jvword32/DCaret.h>
#include <jvword32/DProcessor.h>

void DWord::DrawCaret()
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        view->GetCaret().Draw();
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

int DWord::GetYScrollPage()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->GetYScrollPage() : 0;
}

// FIXME: drag and drop comes with the mouse; until then none is ever under way.
int DWord::IsOnDragDrop()
{
    return 0;
}

void DWord::SetDragDropCursor(int) { }
