// The block form of a chart: its settings as plain blocks at the host's level, the table in a
// "data" list, and the high-low record.
#include <jvchart/Chart.h>

#include "StoredChart.h"

#include <chunkio32/DRIFF.h>
#include <pravane/kernel/ByteOrder.h>

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace {

constexpr UINT kListBlock = 64;
// Label blocks hold 26 bytes a label (52 in 16-bit text); a longer block is read this far.
constexpr DWORD kMaxLabelBlockBytes = 4u << 20;

// The integer settings in their writing order, after the shifts and the background.
struct IntSetting {
    const char* name;
    int ChartData::*member;
};
constexpr IntSetting kHeadSettings[] = {
    { "shfx", &ChartData::shfx },
    { "shfy", &ChartData::shfy },
    { "bwdt", &ChartData::bwdt },
};
constexpr IntSetting kTailSettings[] = {
    { "grtp", &ChartData::grtp },
    { "horz", &ChartData::horz },
    { "simm", &ChartData::simm },
    { "tgrk", &ChartData::tgrk },
    { "tgrx", &ChartData::tgrx },
    { "tgy2", &ChartData::tgy2 },
    { "b3dt", &ChartData::b3dt },
    { "serf", &ChartData::serf },
    { "vy1f", &ChartData::vy1f },
    { "vy2f", &ChartData::vy2f },
    { "xmnr", &ChartData::xmnr },
    { "y1mn", &ChartData::y1mn },
    { "y2mn", &ChartData::y2mn },
    { "xtic", &ChartData::xtic },
    { "y1tc", &ChartData::y1tc },
    { "y2tc", &ChartData::y2tc },
};

// Writes blocks until one fails; every later write is skipped.
class BlockWriter {
public:
    explicit BlockWriter(DRIFF& riff)
        : m_riff(riff)
    {
    }
    bool Ok() const { return m_ok; }
    void Bytes(const char* name, const void* data, size_t length)
    {
        m_ok = m_ok && m_riff.MakeBlock(name, data, static_cast<DWORD>(length)) == 0;
    }
    void Int(const char* name, int value)
    {
        std::array<uint8_t, 4> bytes {};
        kernel::StoreLE(bytes.data(), static_cast<uint32_t>(value));
        Bytes(name, bytes.data(), bytes.size());
    }
    void Double(const char* name, double value)
    {
        std::array<uint8_t, 8> bytes {};
        kernel::StoreLE(bytes.data(), std::bit_cast<uint64_t>(value));
        Bytes(name, bytes.data(), bytes.size());
    }
    // A list is closed even after a failure inside it, so the caller's level is as it was.
    void Open(const char* name)
    {
        const bool opened = m_ok && m_riff.OpenNewBlock(name, kListBlock) == 0;
        m_ok = opened;
        m_open.push_back(opened);
    }
    void Close()
    {
        const bool opened = m_open.back();
        m_open.pop_back();
        if (opened)
            m_ok = m_riff.CloseBlock() == 0 && m_ok;
    }
    void Color(DColorItem item) { m_ok = m_ok && item.Save(m_riff) != 0; }

private:
    DRIFF& m_riff;
    bool m_ok = true;
    std::vector<bool> m_open; // per list begun: whether it was opened
};

// Reads the data block `name` of the current level, at most `limit` bytes; nothing when it is
// missing, not a data block or unreadable.
std::vector<uint8_t> ReadDataBlock(DRIFF& riff, const char* name, DWORD limit)
{
    std::vector<uint8_t> bytes;
    DWORD size = 0;
    if (riff.FindBlock(name, &size) == BIO_DATA) {
        bytes.resize(std::min(size, limit));
        const DWORD result
            = bytes.empty() ? 0 : riff.ReadBlock(bytes.data(), static_cast<DWORD>(bytes.size()));
        if (result != 0 && result != BIO_ERR_SHORTREAD)
            bytes.clear();
    }
    riff.ExitFromBlock();
    return bytes;
}

// A number block over the member's bytes: a short block replaces only the bytes it holds.
template <class Value, class Bits>
void ReadNumber(DRIFF& riff, const char* name, Value& member)
{
    std::array<uint8_t, sizeof(Bits)> bytes {};
    kernel::StoreLE(bytes.data(), std::bit_cast<Bits>(member));
    const std::vector<uint8_t> stored = ReadDataBlock(riff, name, sizeof(Bits));
    std::copy(stored.begin(), stored.end(), bytes.begin());
    member = std::bit_cast<Value>(kernel::LoadLE<Bits>(bytes.data()));
}

void ReadInt(DRIFF& riff, const char* name, int& member)
{
    ReadNumber<int, uint32_t>(riff, name, member);
}

void ReadDouble(DRIFF& riff, const char* name, double& member)
{
    ReadNumber<double, uint64_t>(riff, name, member);
}

void ReadLabels(DRIFF& riff, const char* name, int count, std::vector<CString>& labels)
{
    const std::vector<std::string> texts
        = jvchart::SplitLabels(ReadDataBlock(riff, name, kMaxLabelBlockBytes), riff.m_bWideText != 0);
    labels.assign(static_cast<size_t>(count), CString());
    for (size_t i = 0; i < labels.size() && i < texts.size(); ++i)
        labels[i] = texts[i].c_str();
}

// One colour item per series from the children of the "colr" list, in order.
void ReadSeriesColors(DRIFF& riff, std::vector<DColorItem>& colors)
{
    DWORD size = 0;
    if (riff.FindBlock("colr", &size) == BIO_LIST) {
        DWORD id = 0;
        DWORD result = riff.EnterIntoBlock(&id, &size);
        for (DColorItem& item : colors) {
            if (result != BIO_LIST && result != BIO_DATA && result != BIO_RIFF)
                break;
            item.Open(riff);
            result = riff.NextBlock(&id, &size);
        }
        riff.ExitFromBlock();
    }
    riff.ExitFromBlock();
}

void ReadTable(DRIFF& riff, ChartData& data)
{
    const size_t series = static_cast<size_t>(data.cols);
    const size_t values = static_cast<size_t>(data.rows) * series;
    data.m_Series.resize(series, jvchart::NewSeriesRecord());
    jvchart::UnpackSeries(
        ReadDataBlock(riff, "dser", static_cast<DWORD>(series * jvchart::kStoredSeriesBytes)), data.m_Series);

    data.m_Values.resize(values, 0.0);
    const std::vector<uint8_t> stored
        = ReadDataBlock(riff, "dmem", static_cast<DWORD>(values * sizeof(double)));
    for (size_t i = 0; i < stored.size() / sizeof(double); ++i)
        data.m_Values[i]
            = std::bit_cast<double>(kernel::LoadLE<uint64_t>(stored.data() + i * sizeof(double)));

    data.m_Colors.resize(series);
    ReadSeriesColors(riff, data.m_Colors);
    ReadLabels(riff, "labl", data.rows, data.m_RowLabels);
    ReadLabels(riff, "legn", data.cols, data.m_ColLabels);
}

} // namespace

int DChart::Save(DRIFF& riff, int settingsOnly)
{
    const ChartData& data = m_Data;
    BlockWriter out(riff);
    out.Int("type", data.type);
    out.Int("cols", data.cols);
    out.Int("rows", data.rows);
    for (const IntSetting& setting : kHeadSettings)
        out.Int(setting.name, data.*setting.member);
    out.Color(data.m_Background);
    for (const IntSetting& setting : kTailSettings)
        out.Int(setting.name, data.*setting.member);
    for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs) {
        out.Int(pair.flagName, data.*pair.flag);
        out.Double(pair.valueName, data.*pair.value);
    }

    if (!settingsOnly) {
        out.Open("data");
        const std::vector<uint8_t> series = jvchart::PackSeries(data.m_Series, data.cols);
        out.Bytes("dser", series.data(), series.size());
        std::vector<uint8_t> values(
            static_cast<size_t>(std::max(data.rows, 0)) * std::max(data.cols, 0) * sizeof(double));
        for (int row = 0; row < data.rows; ++row)
            for (int col = 0; col < data.cols; ++col)
                kernel::StoreLE(values.data() + (static_cast<size_t>(row) * data.cols + col) * sizeof(double),
                    std::bit_cast<uint64_t>(data.GetData(row, col)));
        out.Bytes("dmem", values.data(), values.size());
        out.Open("colr");
        for (int col = 0; col < data.cols; ++col) {
            out.Open("colr");
            out.Color(data.SeriesColor(col));
            out.Close();
        }
        out.Close();
        const std::vector<uint8_t> rowLabels = jvchart::PackLabels(data.m_RowLabels, data.rows);
        out.Bytes("labl", rowLabels.data(), rowLabels.size());
        const std::vector<uint8_t> colLabels = jvchart::PackLabels(data.m_ColLabels, data.cols);
        out.Bytes("legn", colLabels.data(), colLabels.size());
        out.Close();
    }

    if (m_pPie && out.Ok() && !m_pPie->Save(riff, settingsOnly))
        return 0;
    if (m_pHiLo) {
        const auto record = jvchart::HiLoRecordBytes(*m_pHiLo->m_pRecord);
        out.Bytes("hilo", record.data(), record.size());
    }
    return out.Ok() ? 1 : 0;
}

int DChart::Open(DRIFF& riff)
{
    ChartData data = m_Data;
    int type = data.type;
    ReadInt(riff, "type", type);
    ReadInt(riff, "cols", data.cols);
    ReadInt(riff, "rows", data.rows);
    for (const IntSetting& setting : kHeadSettings)
        ReadInt(riff, setting.name, data.*setting.member);
    data.m_Background.Open(riff);
    for (const IntSetting& setting : kTailSettings)
        ReadInt(riff, setting.name, data.*setting.member);
    for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs) {
        ReadInt(riff, pair.flagName, data.*pair.flag);
        ReadDouble(riff, pair.valueName, data.*pair.value);
    }

    DWORD size = 0;
    const bool hasTable = riff.FindBlock("data", &size) == BIO_LIST;
    const bool fits = jvchart::StoredChartFits(type, hasTable ? data.rows : 0, hasTable ? data.cols : 0);
    if (hasTable && fits) {
        ReadTable(riff, data);
    } else if (!hasTable) {
        // Stored with its settings only: an empty table.
        data.rows = 0;
        data.cols = 0;
        data.m_Values.clear();
        data.m_Colors.clear();
        data.m_ColLabels.clear();
        data.m_RowLabels.clear();
        data.m_Series.clear();
    }
    riff.ExitFromBlock();
    if (!fits)
        return 0;

    data.type = static_cast<DCHARTTYPE>(type);
    if (data.type == CT_HILO) {
        auto record = jvchart::HiLoRecordBytes(data.m_HiLoSettings);
        const std::vector<uint8_t> stored = ReadDataBlock(riff, "hilo", jvchart::kHiLoRecordBytes);
        std::copy(stored.begin(), stored.end(), record.begin());
        data.m_HiLoSettings = jvchart::HiLoRecordFromBytes(record);
    }
    jvchart::ClampStoredChart(data);
    m_Data = data;
    UpdateChartData();
    if (m_pPie)
        m_pPie->Open(riff);
    return 1;
}
