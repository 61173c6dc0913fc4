// The archive form of a chart: settings, table, colours, labels and series records in one
// stream, then the high-low record.
#include <jvchart/Chart.h>

#include "PieExchange.h"
#include "StoredChart.h"

#include <classlib/Archive.h>
#include <classlib/Exceptions.h>

#include <algorithm>
#include <memory>

namespace {

// The integer settings after the background, in the archive's order; the tick-mark flags are
// not part of this form.
constexpr int ChartData::*kArchivedSettings[] = {
    &ChartData::grtp,
    &ChartData::tgrk,
    &ChartData::tgrx,
    &ChartData::tgy2,
    &ChartData::horz,
    &ChartData::simm,
    &ChartData::b3dt,
    &ChartData::serf,
    &ChartData::vy1f,
    &ChartData::vy2f,
    &ChartData::xmnr,
    &ChartData::y1mn,
    &ChartData::y2mn,
};

// Colour, library name, index: not the order of the colour item's own archive form.
void StoreColor(CArchive& ar, const DColorItem& item)
{
    ar << static_cast<DWORD>(item.m_crColor) << item.m_strLibrary << item.m_nIndex;
}

DColorItem LoadColor(CArchive& ar)
{
    DColorItem item;
    DWORD color = 0;
    ar >> color >> item.m_strLibrary >> item.m_nIndex;
    item.m_crColor = color;
    return item;
}

void Store(CArchive& ar, const ChartData& data, PieChart* pie, const HiLoChart* hilo)
{
    ar << static_cast<int>(data.type) << data.cols << data.rows << data.shfx << data.shfy << data.bwdt;
    StoreColor(ar, data.m_Background);
    for (int ChartData::*setting : kArchivedSettings)
        ar << data.*setting;
    for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs)
        ar << data.*pair.flag << data.*pair.value;
    for (int row = 0; row < data.rows; ++row)
        for (int col = 0; col < data.cols; ++col)
            ar << data.GetData(row, col);
    for (int col = 0; col < data.cols; ++col)
        StoreColor(ar, data.SeriesColor(col));
    // Labels as the block form keeps them: at most 25 characters.
    for (int col = 0; col < data.cols; ++col)
        ar << CString(jvchart::StoredLabel(data.m_ColLabels, col).c_str());
    for (int row = 0; row < data.rows; ++row)
        ar << CString(jvchart::StoredLabel(data.m_RowLabels, row).c_str());
    const std::vector<uint8_t> series = jvchart::PackSeries(data.m_Series, data.cols);
    ar.Write(series.data(), static_cast<UINT>(series.size()));
    if (pie)
        jvchart::StorePieRecords(ar, *pie);
    if (hilo) {
        const auto record = jvchart::HiLoRecordBytes(*hilo->m_pRecord);
        ar.Write(record.data(), static_cast<UINT>(record.size()));
    }
}

void ReadExactly(CArchive& ar, void* buffer, UINT length)
{
    if (ar.Read(buffer, length) != length)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

void Load(CArchive& ar, ChartData& data)
{
    int type = 0;
    ar >> type >> data.cols >> data.rows;
    if (!jvchart::StoredChartFits(type, data.rows, data.cols))
        AfxThrowArchiveException(CArchiveException::badIndex);
    data.type = static_cast<DCHARTTYPE>(type);
    ar >> data.shfx >> data.shfy >> data.bwdt;
    data.m_Background = LoadColor(ar);
    for (int ChartData::*setting : kArchivedSettings)
        ar >> data.*setting;
    for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs)
        ar >> data.*pair.flag >> data.*pair.value;

    const size_t series = static_cast<size_t>(data.cols);
    data.m_Values.assign(static_cast<size_t>(data.rows) * series, 0.0);
    for (double& value : data.m_Values)
        ar >> value;
    data.m_Colors.resize(series);
    for (DColorItem& item : data.m_Colors)
        item = LoadColor(ar);
    data.m_ColLabels.resize(series);
    data.m_RowLabels.resize(static_cast<size_t>(data.rows));
    for (auto* labels : { &data.m_ColLabels, &data.m_RowLabels })
        for (CString& label : *labels) {
            ar >> label;
            if (label.GetLength() > jvchart::kMaxLabelLength)
                label = label.Left(jvchart::kMaxLabelLength);
        }
    std::vector<uint8_t> stored(series * jvchart::kStoredSeriesBytes);
    if (!stored.empty())
        ReadExactly(ar, stored.data(), static_cast<UINT>(stored.size()));
    data.m_Series.resize(series, jvchart::NewSeriesRecord());
    jvchart::UnpackSeries(stored, data.m_Series);

    if (data.type == CT_HILO) {
        std::array<uint8_t, jvchart::kHiLoRecordBytes> record {};
        ReadExactly(ar, record.data(), static_cast<UINT>(record.size()));
        data.m_HiLoSettings = jvchart::HiLoRecordFromBytes(record);
    }
}

} // namespace

void DChart::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar, m_Data, m_pPie.get(), m_pHiLo.get());
        return;
    }
    // Read into a copy, so that a refused or cut-short chart leaves this one as it was; the
    // tick-mark flags, which the archive does not carry, keep their values.
    ChartData data = m_Data;
    Load(ar, data);
    jvchart::ClampStoredChart(data);
    // A pie chart's records are read into a chart of the new model, which this one takes over
    // only once they all came.
    std::unique_ptr<DChart> staged;
    if (data.type == CT_PIE) {
        staged = std::make_unique<DChart>(&data);
        jvchart::LoadPieRecords(ar, *staged->m_pPie);
    }
    m_Data = data;
    UpdateChartData();
    if (staged && m_pPie)
        PietoPie(m_pPie.get(), staged->m_pPie.get());
}
