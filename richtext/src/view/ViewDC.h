// A view's own DC held for a scope: the view lends its DC calls to the engine's DC guard.
#pragma once

#include "FlowDC.h"

#include <jvword32/DProcessor.h>

namespace richtext {

class ViewDC {
public:
    explicit ViewDC(DProcessor& view)
        : m_lender(view)
        , m_held(m_lender)
    {
    }

    HDC Get() const { return m_held.Get(); }

private:
    class Lender final : public DCLender {
    public:
        explicit Lender(DProcessor& view)
            : m_view(view)
        {
        }
        HDC Lend() override { return m_view.GetDC(); }
        void TakeBack(HDC dc) override { m_view.ReleaseDC(dc); }

    private:
        DProcessor& m_view;
    };

    Lender m_lender; // before the guard: it outlives the DC the guard gives back
    FlowDC m_held;
};

} // namespace richtext
