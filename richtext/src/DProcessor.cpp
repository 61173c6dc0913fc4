// Views: pairing with flows.
#include <jvword32/DProcessor.h>

#include <jvword32/DWord.h>

#include <algorithm>

DProcessor::DProcessor() = default;

DProcessor::~DProcessor()
{
    // A view leaves every flow it shows; the flows outlive it.
    while (!m_words.empty())
        DetachWord(m_words.back());
}

void DProcessor::AttachWord(DWord* flow, int scrollMode, DWordObject* object)
{
    if (!flow || std::find(m_words.begin(), m_words.end(), flow) != m_words.end())
        return;
    m_words.push_back(flow);
    flow->AttachProcessor(this, scrollMode, object);
}

void DProcessor::DetachWord(DWord* flow)
{
    auto it = std::find(m_words.begin(), m_words.end(), flow);
    if (it == m_words.end())
        return;
    m_words.erase(it);
    flow->DetachProcessor(this);
}
