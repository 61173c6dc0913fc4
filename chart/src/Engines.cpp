// The engines' own parts beside the shared engine data.
#include <jvchart/HiLoChart.h>
#include <jvchart/PieChart.h>

PieChart::PieChart()
    : m_Data {}
{
}

HiLoChart::HiLoChart()
    : m_pRecord(std::make_unique<HILOSTRUCT>())
{
}
