// A chain of flows as a host names them to a find or spelling job (DFrProcess or DSpellProcess):
// the next step runs in Current(), which moves along the chain as the job asks for the flow after
// or before it.
#pragma once

#include <jvword32/DWord.h>

#include <utility>
#include <vector>

namespace wordhost {

template <class Job>
class FlowChain : public Job {
public:
    explicit FlowChain(std::vector<DWord*> flows)
        : Job(1)
        , m_flows(std::move(flows))
    {
    }
    DWord* Current() override { return m_flows[m_current]; }
    DWord* DownWord() override { return m_current + 1 < m_flows.size() ? m_flows[++m_current] : nullptr; }
    DWord* UpWord() override { return m_current > 0 ? m_flows[--m_current] : nullptr; }

private:
    std::vector<DWord*> m_flows;
    size_t m_current = 0;
};

} // namespace wordhost
