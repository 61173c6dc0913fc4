#include "CurrentViewScope.h"

#include <jvword32/DProcessor.h>
#include <jvword32/DWord.h>

namespace richtext {

CurrentViewScope::CurrentViewScope(DProcessor& view)
{
    // Only flows that other views show too can have another current view.
    if (view.m_flowsInOtherViews == 0)
        return;
    for (int i = 0; i < view.GetWordCount(); ++i) {
        DWord* flow = view.GetWord(i);
        DProcessor* before = flow->GetProcessor(flow->GetCurrentProcessorID());
        if (before == &view)
            continue;
        m_saved.push_back({ flow, before });
        flow->SetCurrentProcessorID(&view);
    }
}

CurrentViewScope::~CurrentViewScope()
{
    for (const Saved& saved : m_saved)
        saved.flow->SetCurrentProcessorID(saved.view);
}

} // namespace richtext
