// Pie engines over small tables, and the pies and sectors of their lists.
#pragma once

#include <jvchart/PieChart.h>

#include <pravane/kernel/Guards.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pietest {

// An engine over `series` x `categories`; cell (s, c) holds value(s, c), series are labelled
// "S1".., categories "C1"..; the list is built fresh in a 1000 x 800 area.
inline std::unique_ptr<PieChart> EngineOver(
    int series, int categories, const std::function<double(int, int)>& value, int linked = 0, int complex = 0)
{
    auto engine = std::make_unique<PieChart>();
    engine->m_pSize->nCols = series;
    engine->m_pSize->nRows = categories;
    engine->AllocBlocks();
    for (int s = 1; s <= series; ++s) {
        engine->SetSeriesLabel(s, ("S" + std::to_string(s)).c_str());
        for (int c = 1; c <= categories; ++c)
            engine->SetValue(s, c, value(s, c));
    }
    for (int c = 1; c <= categories; ++c)
        engine->SetCategoryLabel(c, ("C" + std::to_string(c)).c_str());
    engine->m_Data.bLinked = linked;
    engine->m_Data.bComplex = complex;
    engine->m_Data.rcChart = { 0, 0, 1000, 800 };
    engine->PInstallListPie(1000, 800, 1);
    return engine;
}

inline std::vector<PIESTRUCT*> Pies(const PieChart& engine)
{
    std::vector<PIESTRUCT*> pies;
    for (PIESTRUCT* pie = PieChart::Pie(engine.m_Data.hPieList); pie; pie = PieChart::Pie(pie->hNextPie))
        pies.push_back(pie);
    return pies;
}

inline std::vector<SECTORSTRUCT*> Sectors(const PIESTRUCT& pie)
{
    std::vector<SECTORSTRUCT*> sectors;
    for (SECTORSTRUCT* sector = PieChart::Sector(pie.hFirstSector); sector;
         sector = PieChart::Sector(sector->hNextSector))
        sectors.push_back(sector);
    return sectors;
}

// The text of a text block; "" for none.
inline std::string Text(uint32_t handle)
{
    HGLOBAL block = reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(handle));
    kernel::GlobalLockGuard lock(handle ? block : nullptr);
    return lock ? std::string(lock.As<char>(), strnlen(lock.As<char>(), GlobalSize(block))) : std::string();
}

} // namespace pietest
