// The flow's drawing context for the length of one edit, released on every path out of it.
#pragma once

#include <jvword32/DWord.h>

namespace richtext {

class FlowDC {
public:
    explicit FlowDC(DWord* flow)
        : m_flow(flow)
        , m_dc(flow ? flow->GetWordDC() : nullptr)
    {
    }
    ~FlowDC()
    {
        if (m_flow)
            m_flow->ReleaseWordDC(m_dc);
    }
    FlowDC(const FlowDC&) = delete;
    FlowDC& operator=(const FlowDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    DWord* m_flow;
    HDC m_dc;
};

} // namespace richtext
