// The view's painting entries and the reflow it asks of its flows. A flow shown in several
// views paints with this view's records, so every flow's current view is this one while it does.
#include <jvword32/DProcessor.h>

#include "CurrentViewScope.h"

#include <jvword32/DUpdateWord.h>
#include <jvword32/DWord.h>

#include <windows.h>

LRESULT DProcessor::Draw(MSG* msg)
{
    DWord* main = GetMainWord();
    if (!main)
        return 0;
    const richtext::CurrentViewScope scope(*this);
    return main->Draw(msg);
}

LRESULT DProcessor::DrawWord(HDC dc, BORDER_TYPE border, RECT* rects, int count)
{
    DWord* main = GetMainWord();
    if (!main)
        return 0;
    const richtext::CurrentViewScope scope(*this);
    return main->DrawWord(dc, border, rects, count);
}

void DProcessor::Update(
    ACTION_FLAG flags, REDRAW_FLAG redraw, DPaint* paint, DPoint* where, DSymbol* symbol, int count)
{
    if (DWord* current = GetCurrentWord())
        current->GetUpdate()->Update(flags, redraw, paint, where, symbol, count);
}

void DProcessor::UpdateMetrics()
{
    for (const DWordViewInfo& info : m_words)
        info.m_pWord->UpdateMetrics();
}

int DProcessor::ShowBreaks(int mode)
{
    const int previous = m_bShowBreaks;
    if (mode == SW_SHOW)
        m_bShowBreaks = 1;
    else if (mode == SW_HIDE)
        m_bShowBreaks = 0;
    if (m_bShowBreaks != previous)
        Draw(nullptr);
    return previous;
}
