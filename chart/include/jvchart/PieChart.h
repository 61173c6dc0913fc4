// PieChart: the engine of the four pie subtypes. It keeps its pies and sectors itself, beside
// the engine data, in its settings record.
#pragma once

#include <jvchart/ChartEngine.h>
#include <jvchart/PieRecords.h>

class JVCHART_API PieChart : public ChartEngine {
public:
    PieChart();

    tagDATALIST m_Data;
};
