// The block form of a chart: its settings as plain blocks at the host's level, the table in a
// "data" list, and the high-low record.
#include <jvchart/Chart.h>

#include "StoredChart.h"
#include "base/StoredDamage.h"

#include <chunkio32/BlockList.h>
#include <chunkio32/DRIFF.h>
#include <pravane/kernel/ByteOrder.h>

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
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

// What damage costs, as the read reports it.
constexpr char kLevelDamaged[] = "a block among the chart's blocks cannot be stepped over: the settings and "
                                 "lists stored after it are lost";
constexpr char kSettingDamaged[] = "a setting block of the chart cannot be read: its setting is lost";
constexpr char kTableDamaged[]
    = "the chart's table (LIST \"data\") is damaged: values, labels or series settings are lost";
constexpr char kTableHidden[] = "the chart's table (LIST \"data\") has a damaged list id: the table is lost";
constexpr char kColorsDamaged[] = "the series colours (LIST \"colr\") are damaged: series colours are lost";
constexpr char kPiesHidden[]
    = "the pie settings (LIST \"PCHT\") have a damaged list id: the pies' settings are lost";
constexpr char kHiLoDamaged[] = "the high-low settings (\"hilo\") cannot be read: they are lost";
constexpr char kSettingTwice[] = "a setting block of the chart is stored twice: the setting whose id it "
                                 "held before its damage is lost";
constexpr char kTableTwice[]
    = "a block of the chart's table (LIST \"data\") is stored twice: values, labels or series settings "
      "are lost";

bool IsOneOf(DWORD id, std::initializer_list<const char*> names)
{
    return std::any_of(
        names.begin(), names.end(), [&](const char* name) { return id == BIO_GetBlockID(name); });
}

// The settings' blocks, background included, which every chart stores.
const std::vector<const char*>& SettingNames()
{
    static const std::vector<const char*> names = [] {
        std::vector<const char*> all { "type", "cols", "rows", "Posi", "Colr", "Name" };
        for (const IntSetting& setting : kHeadSettings)
            all.push_back(setting.name);
        for (const IntSetting& setting : kTailSettings)
            all.push_back(setting.name);
        for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs) {
            all.push_back(pair.flagName);
            all.push_back(pair.valueName);
        }
        return all;
    }();
    return names;
}

// The plain blocks of the chart's level, which no damaged list hides behind.
bool IsChartBlock(DWORD id)
{
    const std::vector<const char*>& settings = SettingNames();
    return id == BIO_GetBlockID("hilo")
        || std::any_of(
            settings.begin(), settings.end(), [&](const char* name) { return id == BIO_GetBlockID(name); });
}

bool IsTableBlock(DWORD id)
{
    return IsOneOf(id, { "dser", "dmem", "labl", "legn" });
}

bool IsChartMember(DWORD id)
{
    return IsChartBlock(id) || IsOneOf(id, { "data", "PCHT" });
}

bool IsTableMember(DWORD id)
{
    return IsTableBlock(id) || IsOneOf(id, { "colr" });
}

bool IsColorItemBlock(DWORD id)
{
    return IsOneOf(id, { "Posi", "Colr", "Name" });
}

// The settings' sizes: numbers of 4 bytes, axis values of 8, the high-low record.
std::vector<chunkio::StoredSize> SettingSizes()
{
    std::vector<chunkio::StoredSize> sizes { { "type", 4 }, { "cols", 4 }, { "rows", 4 }, { "Posi", 4 },
        { "Colr", 4 }, { "hilo", static_cast<DWORD>(jvchart::kHiLoRecordBytes) } };
    for (const IntSetting& setting : kHeadSettings)
        sizes.push_back({ setting.name, 4 });
    for (const IntSetting& setting : kTailSettings)
        sizes.push_back({ setting.name, 4 });
    for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs) {
        sizes.push_back({ pair.flagName, 4 });
        sizes.push_back({ pair.valueName, 8 });
    }
    return sizes;
}

// The chart's levels as its writer stores them; a settings-only chart has no table, a chart of
// other types than pie or high-low no pies or high-low record.
chunkio::StoredLevel ChartLevel()
{
    std::vector<const char*> once = SettingNames();
    once.insert(once.end(), { "data", "PCHT", "hilo" });
    return { "the chart", IsChartMember, once, SettingNames(), SettingSizes() };
}

chunkio::StoredLevel TableLevel()
{
    const std::vector<const char*> blocks { "dser", "dmem", "colr", "labl", "legn" };
    return { "the chart's table (LIST \"data\")", IsTableMember, blocks, blocks };
}

chunkio::StoredLevel SeriesColorLevel(size_t series)
{
    const std::vector<const char*> blocks { "Posi", "Colr", "Name" };
    return { "series " + std::to_string(series + 1) + "'s colour (LIST \"colr\")", IsColorItemBlock, blocks,
        blocks, { { "Posi", 4 }, { "Colr", 4 } } };
}

// Reads the data block `name` of the current level, at most `limit` bytes; nothing when it is
// missing. One that cannot be reached or read is noted as `damaged`. `stored`, when given, gets
// the block's size when it is there.
std::vector<uint8_t> ReadDataBlock(DRIFF& riff, const char* name, DWORD limit, jvchart::StoredDamage& damage,
    const char* damaged, DWORD* stored = nullptr)
{
    std::vector<uint8_t> bytes;
    DWORD size = 0;
    const chunkio::Found found = jvchart::FindData(riff, name, &size);
    if (stored && found == chunkio::Found::Block)
        *stored = size;
    if (found == chunkio::Found::Block) {
        bytes.resize(std::min(size, limit));
        const DWORD result
            = bytes.empty() ? 0 : riff.ReadBlock(bytes.data(), static_cast<DWORD>(bytes.size()));
        if (result != 0 && result != BIO_ERR_SHORTREAD) {
            bytes.clear();
            damage.Note(damaged);
        }
    } else if (found == chunkio::Found::Damaged) {
        damage.Note(damaged);
    }
    riff.ExitFromBlock();
    return bytes;
}

// A number block over the member's bytes: a short block replaces only the bytes it holds.
template <class Value, class Bits>
void ReadNumber(DRIFF& riff, const char* name, Value& member, jvchart::StoredDamage& damage)
{
    std::array<uint8_t, sizeof(Bits)> bytes {};
    kernel::StoreLE(bytes.data(), std::bit_cast<Bits>(member));
    const std::vector<uint8_t> stored = ReadDataBlock(riff, name, sizeof(Bits), damage, kSettingDamaged);
    std::copy(stored.begin(), stored.end(), bytes.begin());
    member = std::bit_cast<Value>(kernel::LoadLE<Bits>(bytes.data()));
}

void ReadInt(DRIFF& riff, const char* name, int& member, jvchart::StoredDamage& damage)
{
    ReadNumber<int, uint32_t>(riff, name, member, damage);
}

void ReadDouble(DRIFF& riff, const char* name, double& member, jvchart::StoredDamage& damage)
{
    ReadNumber<double, uint64_t>(riff, name, member, damage);
}

// A table whose blocks hold more or less than its counts take is read as far as they take, what
// they lack kept as it was: named, since the counts or the blocks are not as they were written.
void NoteCountsDisagree(jvchart::StoredDamage& damage, const ChartData& data, const std::string& what)
{
    damage.PassOver("the chart's table (LIST \"data\") disagrees with its counts ("
        + std::to_string(data.rows) + " rows, " + std::to_string(data.cols) + " series): " + what
        + ": it was read as far as the counts take, what it lacks kept as it was");
}

// Fewer labels than the counts take are stored as they are; a block longer than their slots
// holds more.
void ReadLabels(DRIFF& riff, const char* name, int count, std::vector<CString>& labels, const ChartData& data,
    jvchart::StoredDamage& damage)
{
    DWORD size = 0; // a missing block holds no labels
    const std::vector<std::string> texts = jvchart::SplitLabels(
        ReadDataBlock(riff, name, kMaxLabelBlockBytes, damage, kTableDamaged, &size), riff.m_bWideText != 0);
    const uint64_t slots = static_cast<uint64_t>(jvchart::kLabelSlot) * (riff.m_bWideText ? 2 : 1)
        * static_cast<uint64_t>(count);
    if (size > slots)
        NoteCountsDisagree(damage, data,
            "\"" + std::string(name) + "\" holds " + std::to_string(size) + " bytes of labels where "
                + std::to_string(count) + " take at most " + std::to_string(slots));
    labels.assign(static_cast<size_t>(count), CString());
    for (size_t i = 0; i < labels.size() && i < texts.size(); ++i)
        labels[i] = texts[i].c_str();
}

// One colour item per series from the children of the "colr" list, in order; each child is a
// LIST "colr" whose blocks fill it.
// Answers how many items the list holds; as many as there are series when it is missing.
size_t ReadSeriesColors(DRIFF& riff, std::vector<DColorItem>& colors, jvchart::StoredDamage& damage)
{
    DWORD size = 0;
    size_t next = 0;
    const chunkio::Found list = chunkio::FindList(riff, "colr", &size);
    if (list == chunkio::Found::Block) {
        const DWORD itemId = riff.GetBlockID("colr");
        chunkio::BlockList items(riff);
        for (; items.Next(); ++next) {
            if (items.Kind() != BIO_LIST || items.Id() != itemId || !chunkio::ChildrenWhole(riff))
                damage.Note(kColorsDamaged);
            else if (next < colors.size()) {
                jvchart::CheckLevel(riff, SeriesColorLevel(next), kColorsDamaged, damage);
                colors[next].Open(riff);
            }
        }
        if (items.Damaged())
            damage.Note(kColorsDamaged);
    }
    riff.ExitFromBlock();
    if (list == chunkio::Found::Damaged
        || (list == chunkio::Found::Missing && jvchart::HidesList(riff, "colr", IsTableBlock)))
        damage.Note(kColorsDamaged);
    return list == chunkio::Found::Block ? next : colors.size();
}

// The table, each of its blocks held against the counts; one that is missing keeps what the
// chart had.
void ReadTable(DRIFF& riff, ChartData& data, jvchart::StoredDamage& damage)
{
    const size_t series = static_cast<size_t>(data.cols);
    const size_t values = static_cast<size_t>(data.rows) * series;
    const DWORD seriesBytes = static_cast<DWORD>(series * jvchart::kStoredSeriesBytes);
    DWORD size = seriesBytes; // as a missing block leaves it
    data.m_Series.resize(series, jvchart::NewSeriesRecord());
    jvchart::UnpackSeries(
        ReadDataBlock(riff, "dser", seriesBytes, damage, kTableDamaged, &size), data.m_Series);
    if (size != seriesBytes)
        NoteCountsDisagree(damage, data,
            "\"dser\" holds " + std::to_string(size) + " bytes of series records where "
                + std::to_string(series) + " series take " + std::to_string(seriesBytes));

    const DWORD valueBytes = static_cast<DWORD>(values * sizeof(double));
    size = valueBytes;
    data.m_Values.resize(values, 0.0);
    const std::vector<uint8_t> stored = ReadDataBlock(riff, "dmem", valueBytes, damage, kTableDamaged, &size);
    for (size_t i = 0; i < stored.size() / sizeof(double); ++i)
        data.m_Values[i]
            = std::bit_cast<double>(kernel::LoadLE<uint64_t>(stored.data() + i * sizeof(double)));
    if (size != valueBytes)
        NoteCountsDisagree(damage, data,
            "\"dmem\" holds " + std::to_string(size) + " bytes of values where " + std::to_string(values)
                + " values take " + std::to_string(valueBytes));

    data.m_Colors.resize(series);
    const size_t colors = ReadSeriesColors(riff, data.m_Colors, damage);
    if (colors != series)
        NoteCountsDisagree(damage, data,
            "LIST \"colr\" holds " + std::to_string(colors) + " colours where " + std::to_string(series)
                + " series take one each");
    ReadLabels(riff, "labl", data.rows, data.m_RowLabels, data, damage);
    ReadLabels(riff, "legn", data.cols, data.m_ColLabels, data, damage);
}

// The pie settings store the subtype a second time, as the layout flags it sets.
bool PieSettingsFitSubtype(const tagDATALIST& pies, int grtp)
{
    switch (grtp) {
    case 1:
    case 2:
        return pies.bLinked && !pies.bComplex && (pies.bTurn45 != 0) == (grtp == 1);
    case 3:
        return !pies.bLinked && !pies.bComplex;
    case 4:
        return !pies.bLinked && pies.bComplex;
    default:
        return true;
    }
}

// A setting stored out of its range is read inside it: named, since the chart does not keep it.
void NoteSettingsClamped(const ChartData& stored, const ChartData& read, jvchart::StoredDamage& damage)
{
    for (const std::span<const IntSetting> settings :
        { std::span<const IntSetting>(kHeadSettings), std::span<const IntSetting>(kTailSettings) })
        for (const IntSetting& setting : settings)
            if (stored.*setting.member != read.*setting.member)
                damage.PassOver("the chart: the setting \"" + std::string(setting.name) + "\" holds "
                    + std::to_string(stored.*setting.member)
                    + ", which the chart cannot take: it was read as "
                    + std::to_string(read.*setting.member));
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

// Damage is noted and reported through the corruption report; the answer stays 1 for what could
// be read, 0 only for a type or counts out of range.
int DChart::Open(DRIFF& riff)
{
    jvchart::StoredDamage damage;
    if (!chunkio::ChildrenWhole(riff))
        damage.Note(kLevelDamaged);
    jvchart::CheckLevel(riff, ChartLevel(), kSettingTwice, damage);
    ChartData data = m_Data;
    int type = data.type;
    ReadInt(riff, "type", type, damage);
    ReadInt(riff, "cols", data.cols, damage);
    ReadInt(riff, "rows", data.rows, damage);
    for (const IntSetting& setting : kHeadSettings)
        ReadInt(riff, setting.name, data.*setting.member, damage);
    data.m_Background.Open(riff);
    for (const IntSetting& setting : kTailSettings)
        ReadInt(riff, setting.name, data.*setting.member, damage);
    for (const jvchart::AxisPairMember& pair : jvchart::kAxisPairs) {
        ReadInt(riff, pair.flagName, data.*pair.flag, damage);
        ReadDouble(riff, pair.valueName, data.*pair.value, damage);
    }

    DWORD size = 0;
    const chunkio::Found table = chunkio::FindList(riff, "data", &size);
    const bool hasTable = table == chunkio::Found::Block;
    const bool fits = jvchart::StoredChartFits(type, hasTable ? data.rows : 0, hasTable ? data.cols : 0);
    if (hasTable && fits) {
        if (!chunkio::ChildrenWhole(riff))
            damage.Note(kTableDamaged);
        jvchart::CheckLevel(riff, TableLevel(), kTableTwice, damage);
        ReadTable(riff, data, damage);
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
    if (table == chunkio::Found::Damaged)
        damage.Note(kTableDamaged);
    else if (table == chunkio::Found::Missing && jvchart::HidesList(riff, "data", IsChartBlock))
        damage.Note(kTableHidden);
    if (!fits)
        return 0;

    data.type = static_cast<DCHARTTYPE>(type);
    if (data.type == CT_HILO) {
        auto record = jvchart::HiLoRecordBytes(data.m_HiLoSettings);
        const std::vector<uint8_t> stored
            = ReadDataBlock(riff, "hilo", jvchart::kHiLoRecordBytes, damage, kHiLoDamaged);
        std::copy(stored.begin(), stored.end(), record.begin());
        data.m_HiLoSettings = jvchart::HiLoRecordFromBytes(record);
    }
    const ChartData stored = data;
    jvchart::ClampStoredChart(data);
    NoteSettingsClamped(stored, data, damage);
    m_Data = data;
    UpdateChartData();
    if (m_pPie) {
        const chunkio::Found pies = chunkio::FindList(riff, "PCHT", &size);
        riff.ExitFromBlock();
        if (pies == chunkio::Found::Missing && jvchart::HidesList(riff, "PCHT", IsChartBlock))
            damage.Note(kPiesHidden);
        m_pPie->Open(riff);
        if (pies == chunkio::Found::Block && !PieSettingsFitSubtype(m_pPie->m_Data, m_Data.grtp)) {
            // The pies are laid out again for the chart's subtype, as drawing and saving do.
            damage.PassOver("the pie settings (LIST \"PCHT\") are of another subtype than the chart's "
                            "(\"grtp\" "
                + std::to_string(m_Data.grtp) + "): the pies were laid out again for it");
            m_pPie->Rebuild();
        }
    }
    return 1;
}
