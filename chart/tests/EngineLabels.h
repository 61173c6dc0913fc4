// The engine's series and category labels as strings.
#pragma once

#include <jvchart/ChartEngine.h>

#include <string>

inline std::string SeriesLabel(const ChartEngine& engine, int series)
{
    char text[jvchart::kLabelSlot];
    engine.GetSeriesLabel(series, text);
    return text;
}

inline std::string CategoryLabel(const ChartEngine& engine, int category)
{
    char text[jvchart::kLabelSlot];
    engine.GetCategoryLabel(category, text);
    return text;
}
