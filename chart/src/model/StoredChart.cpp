// Checks, label packing and record bytes shared by the chart's block and archive forms.
#include "StoredChart.h"

#include <jvchart/ChartEngine.h>

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>
#include <win32/CodePages.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace jvchart {
namespace {

// Checks stored charts and turns labels, series and high-low records into bytes and back.
// StoredChartFits refuses a chart by its type and counts, while ClampStoredChart mends the
// remaining settings in place and relies on the type being valid. The writers and readers mirror
// each other: PackLabels and SplitLabels, PackSeries and UnpackSeries, HiLoRecordBytes and
// HiLoRecordFromBytes. A change of field order on one side must be made on the other and alters
// the stored layout. Nothing is kept between calls.
std::string CutLabel(std::string text)
{
    if (text.size() > static_cast<size_t>(kMaxLabelLength))
        text.resize(kMaxLabelLength);
    return text;
}

std::string WideToAnsi(std::u16string_view wide)
{
    // WideCharToMultiByte treats a count of 0 as an error, so empty text is answered here.
    if (wide.empty())
        return {};
    const auto* units = reinterpret_cast<const WCHAR*>(wide.data());
    const int count = static_cast<int>(wide.size());
    // The first call only measures. Because the count is passed explicitly, the length includes no
    // closing NUL, and the string is sized to match.
    const int length = WideCharToMultiByte(CP_ACP, 0, units, count, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_ACP, 0, units, count, text.data(), length, nullptr, nullptr);
    return text;
}

} // namespace

// The numbers arrive as long long, so an oversized stored value is judged before anything narrows
// it.
bool StoredChartFits(long long type, long long rows, long long cols)
{
    return type >= CT_BAR && type < kChartTypeCount && ChartCountsFit(rows, cols);
}

void ClampStoredChart(ChartData& data)
{
    // Out-of-range settings move to the nearest limit: -5 becomes 0 and 250 becomes 100.
    for (int* percent : { &data.shfx, &data.shfy, &data.bwdt, &data.xmnr, &data.y1mn, &data.y2mn })
        *percent = std::clamp(*percent, 0, 100);
    for (int* style : { &data.tgrk, &data.tgrx, &data.tgy2, &data.serf, &data.vy1f, &data.vy2f })
        *style = std::clamp(*style, 0, 3);
    data.b3dt = std::clamp(data.b3dt, 0, kBarSolidCount - 1);
    // The type itself is not clamped in this function, so it must have passed StoredChartFits
    // before the subtype is judged against it.
    if (!SubtypeBelongs(data.type, data.grtp))
        data.grtp = DefaultSubtype(data.type);
    // Catches NaN as well as the infinities; a range comparison would let NaN through.
    for (double& value : data.m_Values)
        if (!std::isfinite(value))
            value = 0.0;
    for (const AxisPairMember& pair : kAxisPairs)
        if (!std::isfinite(data.*pair.value)) {
            data.*pair.flag = 0;
            data.*pair.value = 0.0;
        }
    for (DATASERIES& series : data.m_Series) {
        series.nCurve = std::clamp(series.nCurve, 0, 6);
        series.nSign = std::clamp(series.nSign, 0, 7);
        series.nLineWidth = std::clamp(series.nLineWidth, 0, 3);
        // The fit axis counts from 1, so a stored 0 becomes 1, unlike the fields above.
        series.nFitAxis = std::clamp(series.nFitAxis, 1, 2);
    }
}

std::string StoredLabel(const std::vector<CString>& labels, int i)
{
    // An index outside the list gives an empty text, which lets PackLabels ask for more labels
    // than there are.
    if (i < 0 || i >= static_cast<int>(labels.size()))
        return {};
    const char* text = labels[i];
    return std::string(text, strnlen(text, kMaxLabelLength));
}

std::vector<uint8_t> PackLabels(const std::vector<CString>& labels, int count)
{
    // Room for the worst case, 26 bytes per label, so the packed texts cannot run past the end.
    // "North", "East" and an empty label take 6 + 5 + 1 = 12 of 78 bytes, and the other 66 stay
    // zero.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(count, 0)) * kLabelSlot, 0);
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const std::string text = StoredLabel(labels, i);
        std::memcpy(bytes.data() + at, text.data(), text.size());
        at += text.size() + 1; // the NUL is already there
    }
    return bytes;
}

std::vector<std::string> SplitLabels(std::span<const uint8_t> bytes, bool wide)
{
    std::vector<std::string> labels;
    if (!wide) {
        // Every NUL ends a text, the last one included; what follows it is filler.
        auto start = bytes.begin();
        // Zero filler yields an empty text per byte, so the result can be longer than the list
        // that was packed: the 78 bytes of a three-label block holding "North", "East" and "" give
        // 3 + 66 = 69 entries. The real labels come first.
        for (auto nul = std::find(start, bytes.end(), 0); nul != bytes.end();
             nul = std::find(start, bytes.end(), 0)) {
            labels.push_back(CutLabel(std::string(start, nul)));
            start = nul + 1;
        }
        // A last text without its NUL is still kept.
        if (start != bytes.end())
            labels.push_back(CutLabel(std::string(start, bytes.end())));
        return labels;
    }
    std::u16string text;
    // Takes whole 16-bit units; an odd last byte is left out, so 5 bytes give 2 units.
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const char16_t unit = kernel::LoadLE<uint16_t>(bytes.data() + at);
        if (unit != 0) {
            text.push_back(unit);
            continue;
        }
        // The cut comes after the conversion because the limit counts ANSI bytes, and one 16-bit
        // unit may turn into two bytes on a double-byte code page.
        labels.push_back(CutLabel(WideToAnsi(text)));
        text.clear();
    }
    if (!text.empty())
        labels.push_back(CutLabel(WideToAnsi(text)));
    return labels;
}

// The position in the array is the position in the stored entry; SetStoredSeriesFields must use
// the same order.
std::array<int32_t, 7> StoredSeriesFields(const DATASERIES& series)
{
    return { series.nCurve, series.nSign, series.nLineWidth, series.nFitAxis, series.nFitResult, series.bTall,
        series.bFat };
}

void SetStoredSeriesFields(DATASERIES& series, const std::array<int32_t, 7>& fields)
{
    series.nCurve = fields[0];
    series.nSign = fields[1];
    series.nLineWidth = fields[2];
    series.nFitAxis = fields[3];
    series.nFitResult = fields[4];
    series.bTall = fields[5];
    series.bFat = fields[6];
}

std::vector<uint8_t> PackSeries(const std::vector<DATASERIES>& series, int count)
{
    kernel::ByteWriter out;
    for (int i = 0; i < count; ++i) {
        // Places past the end of the list are filled with new series records, so the block holds
        // `count` entries however short the list is.
        const DATASERIES record = i < static_cast<int>(series.size()) ? series[i] : NewSeriesRecord();
        for (int32_t field : StoredSeriesFields(record))
            out.WriteU32LE(static_cast<uint32_t>(field));
    }
    return out.Take();
}

void UnpackSeries(std::span<const uint8_t> bytes, std::vector<DATASERIES>& series)
{
    kernel::ByteReader in(bytes);
    for (DATASERIES& record : series) {
        // Stops before an incomplete entry: 60 bytes fill two records, and the 4 bytes left over
        // are ignored.
        if (!in.FitsRecords(1, kStoredSeriesBytes))
            return;
        std::array<int32_t, 7> fields {};
        for (int32_t& field : fields)
            in.ReadS32LE(field);
        SetStoredSeriesFields(record, fields);
    }
}

std::array<uint8_t, kHiLoRecordBytes> HiLoRecordBytes(const HILOSTRUCT& r)
{
    // Written field by field in the order HiLoRecordFromBytes reads. The 28 numeric fields take 4
    // bytes each, 112 in all, and the face name follows them.
    kernel::ByteWriter out;
    auto i32 = [&out](int32_t value) { out.WriteU32LE(static_cast<uint32_t>(value)); };
    auto f32 = [&out](float value) { out.WriteU32LE(std::bit_cast<uint32_t>(value)); };
    i32(r.nBars);
    i32(r.nKind);
    i32(r.nHalfWidth);
    i32(r.nTickHalf);
    i32(r.nTickLength);
    f32(r.fBarStep);
    f32(r.fTurn);
    f32(r.fTilt);
    i32(r.nCentreX);
    i32(r.nCentreY);
    f32(r.fDepthRange);
    f32(r.fDepthLength);
    f32(r.fMax);
    f32(r.fMin);
    i32(r.bFullRotation);
    out.WriteU32LE(r.hFontX);
    out.WriteU32LE(r.hFontY);
    out.WriteU32LE(r.hFontZ);
    for (int32_t value : { r.nLabelX, r.nLabelY, r.nLabelZ, r.nGridX, r.nGridY, r.nGridZ })
        i32(value);
    out.WriteU32LE(r.crColor1);
    out.WriteU32LE(r.crColor2);
    i32(r.bFlat);
    i32(r.bShowDepth);
    out.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(r.szFace), sizeof r.szFace));
    std::array<uint8_t, kHiLoRecordBytes> bytes {};
    // The array has a fixed size, so a field added above also needs a larger kHiLoRecordBytes, or
    // this copy would run past its end.
    std::copy(out.Bytes().begin(), out.Bytes().end(), bytes.begin());
    return bytes;
}

HILOSTRUCT HiLoRecordFromBytes(const std::array<uint8_t, kHiLoRecordBytes>& bytes)
{
    kernel::ByteReader in { std::span<const uint8_t>(bytes) };
    HILOSTRUCT r {};
    auto i32 = [&in](int32_t& value) { in.ReadS32LE(value); };
    auto f32 = [&in](float& value) {
        uint32_t bits = 0;
        in.ReadU32LE(bits);
        value = std::bit_cast<float>(bits);
    };
    i32(r.nBars);
    i32(r.nKind);
    i32(r.nHalfWidth);
    i32(r.nTickHalf);
    i32(r.nTickLength);
    f32(r.fBarStep);
    f32(r.fTurn);
    f32(r.fTilt);
    i32(r.nCentreX);
    i32(r.nCentreY);
    f32(r.fDepthRange);
    f32(r.fDepthLength);
    f32(r.fMax);
    f32(r.fMin);
    i32(r.bFullRotation);
    in.Skip(12); // the fonts of the drawing that wrote the record
    for (int32_t* value : { &r.nLabelX, &r.nLabelY, &r.nLabelZ, &r.nGridX, &r.nGridY, &r.nGridZ })
        i32(*value);
    in.ReadU32LE(r.crColor1);
    in.ReadU32LE(r.crColor2);
    i32(r.bFlat);
    i32(r.bShowDepth);
    // Read at the member's offset in the structure, not at the reader's position, so HILOSTRUCT
    // must keep the face name where the writer puts it, after the 112 bytes of numbers.
    std::memcpy(r.szFace, bytes.data() + offsetof(HILOSTRUCT, szFace), sizeof r.szFace);
    // A stored name may fill the whole field, so the last byte is made the NUL.
    r.szFace[sizeof r.szFace - 1] = '\0';
    return r;
}

} // namespace jvchart
