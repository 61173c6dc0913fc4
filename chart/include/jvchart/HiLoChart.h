// HiLoChart: the engine of high-low charts, with its settings record.
#pragma once

#include <jvchart/ChartEngine.h>
#include <jvchart/HiLoRecord.h>

#include <memory>

class JVCHART_API HiLoChart : public ChartEngine {
public:
    // A record of all zeros.
    HiLoChart();

    std::unique_ptr<HILOSTRUCT> m_pRecord;
};
