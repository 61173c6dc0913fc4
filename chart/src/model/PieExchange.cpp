// Pie records between the engine, the chart model and the archive form.
#include "PieExchange.h"

#include <jvchart/Chart.h>
#include <jvchart/PieChart.h>

#include "pie/PieInternals.h"

#include <classlib/Archive.h>
#include <classlib/Exceptions.h>
#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Moves pie settings, pies and sectors between an engine, an archive, the chart model's vectors
// and a second engine. Stored records are flat: their handles are 0, and order alone tells which
// sectors belong to which pie. On the way in, the engine drops its lists, takes the settings,
// builds a list from its own table, has the stored records laid over it, and builds again with
// that list as the save list. The number of records thus follows from the engine's table, which
// must hold the chart's counts beforehand.
void ReadRecord(CArchive& ar, void* buffer, UINT length)
{
    if (ar.Read(buffer, length) != length)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

// The sign is dropped so that a rectangle with swapped edges still gives a usable size: left 300
// and right 100 count as 200.
int AreaWidth(const tagDATALIST& data)
{
    return std::abs(gdi::Width(data.rcChart));
}

int AreaHeight(const tagDATALIST& data)
{
    return std::abs(gdi::Height(data.rcChart));
}

// The record as stored: its handle fields 0.
tagDATALIST StoredSettings(const tagDATALIST& data)
{
    // Works on a copy, so the engine that lends the record keeps its own handles.
    tagDATALIST copy = data;
    copy.hCacheList[0] = 0;
    copy.hCacheList[1] = 0;
    copy.hSaveList = 0;
    copy.hPieList = 0;
    copy.hCurPie = 0;
    copy.hCurSector = 0;
    return copy;
}

// Makes the overlaid list the save list of a build from the current data.
void RebuildOverStored(PieChart& engine)
{
    // PInstallListPie frees whatever hPieList names, so the list is moved to hSaveList and the
    // field cleared first; otherwise the build would free the very records it should take over.
    // The last argument 0 lets the builder read the save list, which can go once the build is
    // done.
    engine.m_Data.hSaveList = engine.m_Data.hPieList;
    engine.m_Data.hPieList = 0;
    engine.PInstallListPie(AreaWidth(engine.m_Data), AreaHeight(engine.m_Data), 0);
    engine.PDeleteSaveList();
}

} // namespace

namespace jvchart {

void StorePieRecords(CArchive& ar, PieChart& engine)
{
    // The records must be as many as a list built from the stored table holds.
    engine.Rebuild();
    const tagDATALIST settings = StoredSettings(engine.m_Data);
    ar.Write(&settings, sizeof settings);
    for (uint32_t handle = engine.m_Data.hPieList; PIESTRUCT* pie = PieChart::Pie(handle);
         handle = pie->hNextPie) {
        // The handles are cleared in a copy, because the walk still needs the pie's real
        // hFirstSector and hNextPie.
        PIESTRUCT stored = *pie;
        stored.tTitle.hText = 0;
        stored.hFirstSector = 0;
        stored.hBitmap = 0;
        stored.hNextPie = 0;
        ar.Write(&stored, sizeof stored);
        for (uint32_t s = pie->hFirstSector; SECTORSTRUCT* sector = PieChart::Sector(s);
             s = sector->hNextSector) {
            // Cleared in the live sector before the copy is made, so storing also drops the
            // selection in the engine.
            sector->bSelected = 0;
            SECTORSTRUCT copy = *sector;
            copy.tValue.hText = 0;
            copy.tLabel.hText = 0;
            copy.hNextSector = 0;
            ar.Write(&copy, sizeof copy);
        }
    }
}

void LoadPieRecords(CArchive& ar, PieChart& engine)
{
    tagDATALIST settings {};
    ReadRecord(ar, &settings, sizeof settings);
    // The old lists are let go before m_Data is replaced, because their handles sit in that record
    // and would be lost with it.
    engine.PBeginPie();
    FreePieList(engine.m_Data.hSaveList);
    engine.PDeleteBMList();
    engine.PDeletePies();
    engine.m_Data = settings;
    engine.ResetStoredSettings();
    // Complex wins over linked: with both flags set the key is 2, with bLinked alone 1, with
    // neither 0.
    engine.m_Data.nListKey = engine.m_Data.bComplex ? 2 : (engine.m_Data.bLinked ? 1 : 0);
    // A fresh build that ignores any save list. Its pies and sectors serve as the pattern for how
    // many records to read and in which order.
    engine.PInstallListPie(AreaWidth(engine.m_Data), AreaHeight(engine.m_Data), 1);
    std::vector<PIESTRUCT> pies;
    std::vector<SECTORSTRUCT> sectors;
    for (uint32_t handle = engine.m_Data.hPieList; const PIESTRUCT* pie = PieChart::Pie(handle);
         handle = pie->hNextPie) {
        // Records are gathered in vectors first; if the archive ends early, the exception leaves
        // before anything is laid over the list.
        ReadRecord(ar, &pies.emplace_back(), sizeof(PIESTRUCT));
        for (uint32_t s = pie->hFirstSector; const SECTORSTRUCT* sector = PieChart::Sector(s);
             s = sector->hNextSector)
            ReadRecord(ar, &sectors.emplace_back(), sizeof(SECTORSTRUCT));
    }
    engine.OverlayStored(pies.data(), pies.size(), sectors.data(), sectors.size());
    RebuildOverStored(engine);
}

} // namespace jvchart

// Takes the same steps as LoadPieRecords with the model's vectors as the source, so a change to
// the order of steps in one belongs in the other too.
void DChart::CDtoPie(ChartData* data, PieChart* chart)
{
    if (!data || !chart)
        return;
    chart->PBeginPie();
    jvchart::FreePieList(chart->m_Data.hSaveList);
    chart->PDeleteBMList();
    chart->PDeletePies();
    chart->m_Data = data->m_PieSettings;
    chart->ResetStoredSettings();
    chart->m_Data.nListKey = chart->m_Data.bComplex ? 2 : (chart->m_Data.bLinked ? 1 : 0);
    chart->PInstallListPie(AreaWidth(chart->m_Data), AreaHeight(chart->m_Data), 0);
    chart->OverlayStored(
        data->m_Pies.data(), data->m_Pies.size(), data->m_Sectors.data(), data->m_Sectors.size());
    RebuildOverStored(*chart);
}

void DChart::PietoCD(ChartData* data, PieChart* chart)
{
    if (!data || !chart)
        return;
    const tagDATALIST& settings = chart->m_Data;
    data->m_PieSettings = StoredSettings(settings);
    const size_t S = static_cast<size_t>(settings.nShape >> 16 & 0xFFFF);
    const size_t C = static_cast<size_t>(settings.nShape & 0xFFFF);
    // Linked charts have a main pie and up to one pie per series. With S = 4 and C = 3 that is 5
    // pies; the main pie has 4 sectors and the others 2 each, 4 + 4 * 2 = 12, which is S * C.
    data->m_Pies.assign(settings.bLinked ? S + 1 : C, PIESTRUCT {});
    data->m_Sectors.assign(S * C, SECTORSTRUCT {});
    size_t j = 0;
    size_t i = 0;
    for (uint32_t handle = settings.hPieList; const PIESTRUCT* pie = PieChart::Pie(handle);
         handle = pie->hNextPie) {
        // Pies and sectors past the sizes worked out from nShape are dropped, and places the list
        // does not reach stay zeroed.
        if (j < data->m_Pies.size())
            data->m_Pies[j++] = *pie;
        for (uint32_t s = pie->hFirstSector; const SECTORSTRUCT* sector = PieChart::Sector(s);
             s = sector->hNextSector)
            if (i < data->m_Sectors.size())
                data->m_Sectors[i++] = *sector;
    }
    // The model's records carry no handles.
    for (PIESTRUCT& pie : data->m_Pies) {
        pie.tTitle.hText = 0;
        pie.hFirstSector = 0;
        pie.hBitmap = 0;
        pie.hNextPie = 0;
    }
    for (SECTORSTRUCT& sector : data->m_Sectors) {
        sector.tValue.hText = 0;
        sector.tLabel.hText = 0;
        sector.hNextSector = 0;
    }
    data->m_nPies = static_cast<int>(data->m_Pies.size());
    data->m_nSectors = static_cast<int>(data->m_Sectors.size());
}

void DChart::PietoPie(PieChart* to, PieChart* from)
{
    // With one engine on both sides, the freeing below would destroy the list that is to be
    // copied.
    if (!to || !from || to == from)
        return;
    to->PBeginPie();
    jvchart::FreePieList(to->m_Data.hSaveList);
    to->PDeleteBMList();
    to->PDeletePies();
    to->m_Data = from->m_Data;
    to->m_nArcStep = from->m_nArcStep;
    // These two settings live outside m_Data, so the record copy above does not bring them along.
    to->m_pSettings->grtp = from->m_pSettings->grtp;
    to->m_pSettings->nPieLayout = from->m_pSettings->nPieLayout;
    // No handle of `from` stays behind in `to`, whatever copy fails.
    tagDATALIST& data = to->m_Data;
    data = StoredSettings(data);
    if (!PieChart::CopyPieHandle(data.hPieList, from->m_Data.hPieList)
        || !PieChart::CopyPieHandle(data.hSaveList, from->m_Data.hSaveList))
        return;
    for (int slot = 0; slot < 2; ++slot)
        if (!PieChart::CopyPieHandle(data.hCacheList[slot], from->m_Data.hCacheList[slot]))
            data.nCacheKey[slot] = -1;
}
