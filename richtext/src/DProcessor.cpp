// Views: pairing with flows, and what the view keeps for each flow it shows.
#include <jvword32/DProcessor.h>

#include <jvword32/DWord.h>

#include <algorithm>

DProcessor::DProcessor() = default;

DProcessor::~DProcessor()
{
    // A view leaves every flow it shows; the flows outlive it.
    while (!m_words.empty())
        DetachWord(m_words.back().m_pWord);
}

// Linear search, null when the view does not show the flow. The pointer goes into m_words, so
// attaching or detaching a flow can leave it dangling: use it at once and don't keep it.
DWordViewInfo* DProcessor::Find(DWord* flow)
{
    auto it = std::find_if(
        m_words.begin(), m_words.end(), [flow](const DWordViewInfo& info) { return info.m_pWord == flow; });
    return it == m_words.end() ? nullptr : &*it;
}

const DWordViewInfo* DProcessor::Find(DWord* flow) const
{
    return const_cast<DProcessor*>(this)->Find(flow);
}

void DProcessor::AttachWord(DWord* flow, int scrollMode, DWordObject* object)
{
    // A second attach of the same flow is ignored and keeps the first scroll mode and object. This
    // leaves one record for each flow, which Find and DetachWord count on.
    if (!flow || Find(flow))
        return;
    DWordViewInfo info;
    info.m_pWord = flow;
    info.m_pWordObject = object;
    info.m_nScrollMode = scrollMode;
    // The record is in place before the flow hears of the view, so a call back from the flow would
    // already find it.
    m_words.push_back(info);
    flow->AttachProcessor(this, scrollMode, object);
}

void DProcessor::DetachWord(DWord* flow)
{
    DWordViewInfo* info = Find(flow);
    if (!info)
        return;
    // The index comes from pointer arithmetic on the vector's data. After the erase info is no
    // longer valid, and a repeated detach finds nothing and returns.
    m_words.erase(m_words.begin() + (info - m_words.data()));
    flow->DetachProcessor(this);
}

void DProcessor::SetWrapRect(DWord* flow, const RECT& rect)
{
    if (DWordViewInfo* info = Find(flow))
        info->m_rcWrap = rect;
}

RECT DProcessor::GetWrapRect(DWord* flow) const
{
    const DWordViewInfo* info = Find(flow);
    // A flow the view does not show yields an all-zero rectangle, as in the other getters, so
    // zeros do not tell a missing flow from an unset one.
    return info ? info->m_rcWrap : RECT {};
}

void DProcessor::SetRect(DWord* flow, const RECT& rect)
{
    if (DWordViewInfo* info = Find(flow))
        info->m_rcRect = rect;
}

RECT DProcessor::GetRect(DWord* flow) const
{
    const DWordViewInfo* info = Find(flow);
    return info ? info->m_rcRect : RECT {};
}

void DProcessor::SetBorderRect(DWord* flow, const RECT& rect)
{
    if (DWordViewInfo* info = Find(flow))
        info->m_rcBorder = rect;
}

RECT DProcessor::GetBorderRect(DWord* flow) const
{
    const DWordViewInfo* info = Find(flow);
    return info ? info->m_rcBorder : RECT {};
}

void DProcessor::SetContentSize(DWord* flow, SIZE size, int count, int which)
{
    DWordViewInfo* info = Find(flow);
    if (!info)
        return;
    (which ? info->m_sizeContent2 : info->m_sizeContent) = size;
    // Both sizes share this one count: a call for either overwrites the count the other call
    // stored.
    info->m_nContentCount = count;
}

void DProcessor::GetContentSize(DWord* flow, SIZE* size, int* count, int which) const
{
    const DWordViewInfo* info = Find(flow);
    if (size)
        *size = info ? (which ? info->m_sizeContent2 : info->m_sizeContent) : SIZE {};
    if (count)
        *count = info ? info->m_nContentCount : 0;
}

int DProcessor::IsScrollable(DWord* flow) const
{
    const DWordViewInfo* info = Find(flow);
    return info ? info->m_nScrollMode : 0;
}

void DProcessor::SetScrollRect(RECT r)
{
    m_rcScroll = r;
}

void DProcessor::GetScrollRect(RECT* r) const
{
    if (r)
        *r = m_rcScroll;
}
