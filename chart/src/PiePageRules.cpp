#include "PiePageRules.h"

#include "PieInternals.h"

#include <jvchart/PieChart.h>

#include <win32/Kernel.h>

#include <algorithm>
#include <cstdlib>

namespace jvchart {

namespace {

constexpr int kSectorBits = 16;
constexpr DWORD_PTR kSectorMask = (DWORD_PTR { 1 } << kSectorBits) - 1;
constexpr int kTiltStep = 5;
constexpr int kEdgeOnTiltBand = 10;
constexpr int kLargestTilt = 180;
constexpr int kRadiusStep = 200;
constexpr int kLargestGrowingRadius = 4999;
constexpr int kSmallestShrinkingRadius = 1000;

std::string TextOrEmpty(uint32_t handle)
{
    const char* text = TextOf(handle);
    return text ? text : "";
}

// 1 + the sectors of every pie before `pie`: the image of its first sector.
int FirstImageOf(const PieChart& engine, int pie)
{
    int image = 1;
    for (int p = 1; p < pie; ++p)
        if (const PIESTRUCT* before = PieAt(engine, p))
            image += SectorCount(*before);
    return image;
}

void AddSectors(const PieChart& engine, int pie, int parent, std::vector<PieTreeEntry>& entries)
{
    const PIESTRUCT* record = PieAt(engine, pie);
    if (!record)
        return;
    const int firstImage = FirstImageOf(engine, pie);
    int s = 1;
    for (uint32_t h = record->hFirstSector; const SECTORSTRUCT* sector = PieChart::Sector(h);
         h = sector->hNextSector, ++s)
        entries.push_back({ parent, TextOrEmpty(sector->tLabel.hText), { pie, s }, firstImage + s - 1 });
}

int Turned(int rotation, int degrees)
{
    return ((rotation + degrees) % 360 + 360) % 360;
}

bool Resize(PIESTRUCT& pie, int step)
{
    // A stored pie may carry no thickness: take it as 1 so the proportion never divides by 0.
    const int thickness = std::max(pie.nThickness, 1);
    const int proportion = std::max(MulDiv(100, pie.nRadius, thickness), 1);
    pie.nRadius += step;
    pie.nThickness = std::max(MulDiv(100, pie.nRadius, proportion), 1);
    return true;
}

} // namespace

DWORD_PTR EncodePieItem(PieItemRef ref)
{
    return (static_cast<DWORD_PTR>(ref.pie) << kSectorBits)
        | (static_cast<DWORD_PTR>(ref.sector) & kSectorMask);
}

PieItemRef DecodePieItem(DWORD_PTR data)
{
    return { static_cast<int>(data >> kSectorBits), static_cast<int>(data & kSectorMask) };
}

PIESTRUCT* PieAt(const PieChart& engine, int position)
{
    int p = 1;
    for (uint32_t h = engine.m_Data.hPieList; PIESTRUCT* pie = PieChart::Pie(h); h = pie->hNextPie, ++p)
        if (p == position)
            return pie;
    return nullptr;
}

SECTORSTRUCT* SectorAt(const PIESTRUCT& pie, int position)
{
    int s = 1;
    for (uint32_t h = pie.hFirstSector; SECTORSTRUCT* sector = PieChart::Sector(h);
         h = sector->hNextSector, ++s)
        if (s == position)
            return sector;
    return nullptr;
}

int PieCount(const PieChart& engine)
{
    int count = 0;
    for (uint32_t h = engine.m_Data.hPieList; const PIESTRUCT* pie = PieChart::Pie(h); h = pie->hNextPie)
        ++count;
    return count;
}

int SectorCount(const PIESTRUCT& pie)
{
    int count = 0;
    for (uint32_t h = pie.hFirstSector; const SECTORSTRUCT* sector = PieChart::Sector(h);
         h = sector->hNextSector)
        ++count;
    return count;
}

std::vector<PieTreeEntry> PieTreeEntries(const PieChart& engine)
{
    std::vector<PieTreeEntry> entries;
    const int pies = PieCount(engine);
    if (engine.m_Data.bLinked) {
        const PIESTRUCT* primary = PieAt(engine, 1);
        if (!primary)
            return entries;
        entries.push_back({ -1, TextOrEmpty(primary->tTitle.hText), { 1, 0 }, 0 });
        const int sectors = SectorCount(*primary);
        for (int s = 1; s <= sectors; ++s) {
            const int parent = static_cast<int>(entries.size());
            entries.push_back({ 0, TextOrEmpty(SectorAt(*primary, s)->tLabel.hText), { 1, s }, s });
            if (s + 1 <= pies)
                AddSectors(engine, s + 1, parent, entries);
        }
        return entries;
    }
    for (int p = 1; p <= pies; ++p) {
        const int parent = static_cast<int>(entries.size());
        entries.push_back({ -1, TextOrEmpty(PieAt(engine, p)->tTitle.hText), { p, 0 }, 0 });
        AddSectors(engine, p, parent, entries);
    }
    return entries;
}

int SnapTilt(int oldTilt, int newTilt)
{
    int tilt = newTilt / kTiltStep * kTiltStep;
    if (std::abs(tilt - kEdgeOnTilt) <= kEdgeOnTiltBand) {
        if (oldTilt == kEdgeOnTilt && tilt > kEdgeOnTilt)
            tilt = kEdgeOnTilt + 3 * kTiltStep;
        else if (oldTilt == kEdgeOnTilt && tilt < kEdgeOnTilt)
            tilt = kEdgeOnTilt - 3 * kTiltStep;
        else
            tilt = kEdgeOnTilt;
    }
    return std::clamp(tilt, 0, kLargestTilt);
}

bool GrowPie(PIESTRUCT& pie)
{
    return pie.nRadius <= kLargestGrowingRadius && Resize(pie, kRadiusStep);
}

bool ShrinkPie(PIESTRUCT& pie)
{
    return pie.nRadius > kSmallestShrinkingRadius && Resize(pie, -kRadiusStep);
}

void RotatePie(PIESTRUCT& pie, int sense)
{
    if (pie.nTiltV < kEdgeOnTilt && pie.nTiltH < kEdgeOnTilt)
        pie.nRotation = Turned(pie.nRotation, 5 * sense);
    else if (pie.nTiltV > kEdgeOnTilt || pie.nTiltH > kEdgeOnTilt)
        pie.nRotation = Turned(pie.nRotation, -5 * sense);
}

} // namespace jvchart
