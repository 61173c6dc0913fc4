// Views: pairing with flows, the current flow, what the view keeps for each flow it shows, and
// the commands it forwards to them.
#include <jvword32/DProcessor.h>

#include <jvword32/DWord.h>
#include <jvword32/WorkCounts.h>

int DProcessor::m_bScrollBarFixed = 0;

DProcessor::DProcessor(HWND window)
{
    if (window)
        SetWindow(window);
}

DProcessor::~DProcessor()
{
    DisActivate();
    // A view leaves every flow it shows; the flows outlive it.
    while (!m_words.empty())
        DetachWord(m_words.front().m_pWord);
    m_caret.DetachWord(m_caret.GetWord());
}

std::ptrdiff_t DProcessor::IndexOf(DWord* flow) const
{
    const auto it = m_wordIndex.find(flow);
    return it == m_wordIndex.end() ? -1 : it->second - m_indexBase;
}

DWordViewInfo* DProcessor::Find(DWord* flow)
{
    const std::ptrdiff_t index = IndexOf(flow);
    return index < 0 ? nullptr : &m_words[static_cast<size_t>(index)];
}

const DWordViewInfo* DProcessor::Find(DWord* flow) const
{
    return const_cast<DProcessor*>(this)->Find(flow);
}

void DProcessor::AttachWord(DWord* flow, int scrollMode, DWordObject* object)
{
    if (!flow || Find(flow))
        return;
    DWordViewInfo info;
    info.m_pWord = flow;
    info.m_pWordObject = object;
    info.m_nScrollMode = scrollMode;
    m_words.push_back(info);
    m_wordIndex[flow] = static_cast<std::ptrdiff_t>(m_words.size() - 1) + m_indexBase;
    flow->AttachProcessor(this, scrollMode, object);
}

void DProcessor::DetachWord(DWord* flow)
{
    if (m_words.empty())
        return;
    if (!flow)
        flow = GetMainWord();
    if (IndexOf(flow) < 0)
        return;
    if (flow == GetMainWord())
        DisActivate();
    const std::ptrdiff_t index = IndexOf(flow);
    const auto at = static_cast<size_t>(index);
    if (at < m_words.size() - 1 - at) {
        // The records before it keep their places: each stored place and the base go up one,
        // which moves every record after it down one.
        for (size_t i = 0; i < at; ++i)
            ++m_wordIndex[m_words[i].m_pWord];
        ++m_indexBase;
        richtext::Work().recordsRenumbered += index;
    } else {
        for (size_t i = at + 1; i < m_words.size(); ++i)
            --m_wordIndex[m_words[i].m_pWord];
        richtext::Work().recordsRenumbered += static_cast<long long>(m_words.size() - at - 1);
    }
    m_words.erase(m_words.begin() + index);
    m_wordIndex.erase(flow);
    m_caret.DetachWord(flow);
    flow->DetachProcessor(this);
    if (m_nCurrentWord > 0 && m_nCurrentWord >= index)
        --m_nCurrentWord;
}

DWord* DProcessor::GetCurrentWord() const
{
    const size_t index = static_cast<size_t>(m_nCurrentWord);
    return index < m_words.size() ? m_words[index].m_pWord : nullptr;
}

void DProcessor::SetCurrentWordID(DWord* flow)
{
    if (const std::ptrdiff_t index = IndexOf(flow); index >= 0)
        m_nCurrentWord = static_cast<int>(index);
}

DWordObject* DProcessor::GetWordObject(DWord* flow) const
{
    const DWordViewInfo* info = Find(flow ? flow : GetCurrentWord());
    return info ? info->m_pWordObject : nullptr;
}

void DProcessor::MakeCurrentViewOfEveryFlow()
{
    for (const DWordViewInfo& info : m_words)
        info.m_pWord->SetCurrentProcessorID(this);
}

void DProcessor::SetWrapRect(DWord* flow, const RECT& rect)
{
    if (DWordViewInfo* info = Find(flow))
        info->m_rcWrap = rect;
}

RECT DProcessor::GetWrapRect(DWord* flow) const
{
    const DWordViewInfo* info = Find(flow);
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

void DProcessor::UpdateCaret()
{
    m_caret.Update(nullptr, nullptr, 1);
}

// Commands: each goes to the current flow, or to the one named; without one they do nothing
// and read 0.

void DProcessor::SetNewFormatMode(int on)
{
    if (DWord* flow = GetCurrentWord())
        flow->SetNewFormatMode(on);
}

int DProcessor::IsNewFormatMode() const
{
    DWord* flow = GetCurrentWord();
    return flow ? flow->IsNewFormatMode() : 0;
}

void DProcessor::SetMixedFormatMode(int on)
{
    if (DWord* flow = GetCurrentWord())
        flow->SetMixedFormatMode(on);
}

int DProcessor::IsMixedFormatMode() const
{
    DWord* flow = GetCurrentWord();
    return flow ? flow->IsMixedFormatMode() : 0;
}

void DProcessor::GetSpecialAttr(int* a, int* b, int* c, int* d) const
{
    if (DWord* flow = GetCurrentWord())
        flow->GetSpecialAttr(a, b, c, d);
}

int DProcessor::GetXResizeValue() const
{
    DWord* flow = GetCurrentWord();
    return flow ? flow->GetXResizeValue() : 0;
}

int DProcessor::GetYResizeValue() const
{
    DWord* flow = GetCurrentWord();
    return flow ? flow->GetYResizeValue() : 0;
}

int DProcessor::GetEventMask(DWord* flow) const
{
    flow = flow ? flow : GetCurrentWord();
    return flow ? flow->GetEventMask() : 0;
}

void DProcessor::SetEventMask(int mask, DWord* flow)
{
    if ((flow = flow ? flow : GetCurrentWord()))
        flow->SetEventMask(mask);
}
