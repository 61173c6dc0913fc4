/*
 * Walks the pie engine's linked lists to build flat tree entries, packs a pie and sector position
 * into one item value, and works out new tilts, sizes and rotations. The list walks follow handles
 * until a lookup gives null, and only read the engine's data. Positions count from 1 in the
 * entries, in the packed value and in the lookups, so a decoded item can go straight to PieAt and
 * SectorAt. The tilt, size and rotation rules keep no state beyond the record or values passed in.
 */
#include "PiePageRules.h"

#include "pie/PieInternals.h"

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

// A null text pointer becomes "", because building a std::string from null is undefined.
std::string TextOrEmpty(uint32_t handle)
{
    const char* text = TextOf(handle);
    return text ? text : "";
}

// The entries of the pie's sectors under `parent`.
void AddSectors(const PIESTRUCT& record, int pie, int parent, std::vector<PieTreeEntry>& entries)
{
    int s = 1;
    for (uint32_t h = record.hFirstSector; const SECTORSTRUCT* sector = PieChart::Sector(h);
         h = sector->hNextSector, ++s)
        entries.push_back({ parent, TextOrEmpty(sector->tLabel.hText), { pie, s }, sector->crColor });
}

// The second modulo brings a negative remainder back into 0..359: 0 turned by -5 gives -5, then
// 355, and 355 turned by 5 gives 0.
int Turned(int rotation, int degrees)
{
    return ((rotation + degrees) % 360 + 360) % 360;
}

bool Resize(PIESTRUCT& pie, int step)
{
    // A stored pie may carry no thickness: take it as 1 so the proportion never divides by 0.
    const int thickness = std::max(pie.nThickness, 1);
    // Radius as a percentage of thickness, taken before the radius changes. Radius 1000 with
    // thickness 250 gives 400; growing to 1200 then gives thickness 300. The floor of 1 keeps the
    // second MulDiv from dividing by 0.
    const int proportion = std::max(MulDiv(100, pie.nRadius, thickness), 1);
    pie.nRadius += step;
    pie.nThickness = std::max(MulDiv(100, pie.nRadius, proportion), 1);
    return true;
}

} // namespace

DWORD_PTR EncodePieItem(PieItemRef ref)
{
    // Pie 2, sector 3 packs to 0x20003. The mask keeps a sector value from spilling into the pie's
    // bits.
    return (static_cast<DWORD_PTR>(ref.pie) << kSectorBits)
        | (static_cast<DWORD_PTR>(ref.sector) & kSectorMask);
}

PieItemRef DecodePieItem(DWORD_PTR data)
{
    return { static_cast<int>(data >> kSectorBits), static_cast<int>(data & kSectorMask) };
}

// Counts along the list from 1, so position 0 or a negative one matches nothing and ends in null
// like one past the end.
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
    const PIESTRUCT* primary = PieChart::Pie(engine.m_Data.hPieList);
    if (!primary)
        return entries;
    if (engine.m_Data.bLinked) {
        entries.push_back({ -1, TextOrEmpty(primary->tTitle.hText), { 1, 0 }, 0 });
        // The pies after the primary pair off with its sectors in list order, so sector s heads
        // pie s + 1. When the pies run out, the remaining sectors are added without children.
        const PIESTRUCT* headed = PieChart::Pie(primary->hNextPie);
        int s = 1;
        for (uint32_t h = primary->hFirstSector; const SECTORSTRUCT* sector = PieChart::Sector(h);
             h = sector->hNextSector, ++s) {
            // Taken before the push, this is the index the new entry will get, which its children
            // name as parent.
            const int parent = static_cast<int>(entries.size());
            entries.push_back({ 0, TextOrEmpty(sector->tLabel.hText), { 1, s }, sector->crColor });
            if (headed) {
                AddSectors(*headed, s + 1, parent, entries);
                headed = PieChart::Pie(headed->hNextPie);
            }
        }
        return entries;
    }
    int p = 1;
    for (const PIESTRUCT* pie = primary; pie; pie = PieChart::Pie(pie->hNextPie), ++p) {
        const int parent = static_cast<int>(entries.size());
        entries.push_back({ -1, TextOrEmpty(pie->tTitle.hText), { p, 0 }, 0 });
        AddSectors(*pie, p, parent, entries);
    }
    return entries;
}

int SnapTilt(int oldTilt, int newTilt)
{
    // Integer division drops the remainder first: 82 becomes 80 and snaps to 90, while 79 becomes
    // 75 and stays. From 90, a move to 95 lands on 105 and one to 85 on 75; without that jump the
    // band would pull the bar back to 90.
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
    // Both tilts must be below 90 for the normal sense, but one above 90 is enough to reverse it.
    if (pie.nTiltV < kEdgeOnTilt && pie.nTiltH < kEdgeOnTilt)
        pie.nRotation = Turned(pie.nRotation, 5 * sense);
    else if (pie.nTiltV > kEdgeOnTilt || pie.nTiltH > kEdgeOnTilt)
        pie.nRotation = Turned(pie.nRotation, -5 * sense);
}

} // namespace jvchart
