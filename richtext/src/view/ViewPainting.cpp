// The view's painting entries and the reflow it asks of its flows. A flow shown in several
// views paints with this view's records, so every flow's current view is this one while it does.
#include <jvword32/DProcessor.h>

#include <jvword32/DUpdateWord.h>
#include <jvword32/DWord.h>

#include <windows.h>

#include <vector>

namespace {

// Makes `view` the current view of each of its flows for a scope, and puts back the ones before,
// each flow's own: a table shows a flow per cell, so nothing here walks the view's flows per flow.
class CurrentViewScope {
public:
    // Only flows that other views show too can have another current view.
    CurrentViewScope(DProcessor& view, bool flowsInOtherViews)
    {
        for (int i = 0; flowsInOtherViews && i < view.GetWordCount(); ++i) {
            DWord* flow = view.GetWord(i);
            DProcessor* before = flow->GetProcessor(flow->GetCurrentProcessorID());
            if (before == &view)
                continue;
            m_saved.push_back({ flow, before });
            flow->SetCurrentProcessorID(&view);
        }
    }
    ~CurrentViewScope()
    {
        for (const Saved& saved : m_saved)
            saved.flow->SetCurrentProcessorID(saved.view);
    }
    CurrentViewScope(const CurrentViewScope&) = delete;
    CurrentViewScope& operator=(const CurrentViewScope&) = delete;

private:
    struct Saved {
        DWord* flow;
        DProcessor* view;
    };
    std::vector<Saved> m_saved;
};

} // namespace

LRESULT DProcessor::Draw(MSG* msg)
{
    DWord* main = GetMainWord();
    if (!main)
        return 0;
    const CurrentViewScope scope(*this, m_flowsInOtherViews > 0);
    return main->Draw(msg);
}

LRESULT DProcessor::DrawWord(HDC dc, BORDER_TYPE border, RECT* rects, int count)
{
    DWord* main = GetMainWord();
    if (!main)
        return 0;
    const CurrentViewScope scope(*this, m_flowsInOtherViews > 0);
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
