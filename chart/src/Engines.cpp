// The high-low engine's own part beside the shared engine data.
#include <jvchart/HiLoChart.h>

HiLoChart::HiLoChart()
    : m_pRecord(std::make_unique<HILOSTRUCT>())
{
}
