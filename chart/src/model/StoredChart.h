// What the block and archive forms of a chart share: the checks a stored chart must pass, the
// packed label blocks, the stored fields of the series records and the high-low record's bytes.
#pragma once

#include <jvchart/ChartData.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace jvchart {

inline constexpr size_t kStoredSeriesBytes = 28;
inline constexpr size_t kHiLoRecordBytes = 144;

// A stored chart opens only with a known type and counts within the chart limits.
bool StoredChartFits(long long type, long long rows, long long cols);
// Settings that index tables in the engines come back inside their ranges; a subtype that does
// not belong to the type becomes the type's first. Values and axis settings that are not finite
// numbers become 0 (an axis setting also goes back to the engine's own choice).
void ClampStoredChart(ChartData& data);

// Label i as it is stored: at most 25 characters; "" past the list.
std::string StoredLabel(const std::vector<CString>& labels, int i);
// `count` labels of 26 bytes each, every one cut to 25 characters and followed by its NUL,
// packed one after another; zero filler after the last.
std::vector<uint8_t> PackLabels(const std::vector<CString>& labels, int count);
// The texts between the NULs of a label block (16-bit characters when `wide`, converted to the
// ANSI code page), each cut to 25 characters.
std::vector<std::string> SplitLabels(std::span<const uint8_t> bytes, bool wide);

// The seven stored fields: nCurve, nSign, nLineWidth, nFitAxis, nFitResult, bTall, bFat.
std::array<int32_t, 7> StoredSeriesFields(const DATASERIES& series);
void SetStoredSeriesFields(DATASERIES& series, const std::array<int32_t, 7>& fields);
std::vector<uint8_t> PackSeries(const std::vector<DATASERIES>& series, int count);
// Fills the records from whole 28-byte entries of `bytes`; records beyond them are kept.
void UnpackSeries(std::span<const uint8_t> bytes, std::vector<DATASERIES>& series);

std::array<uint8_t, kHiLoRecordBytes> HiLoRecordBytes(const HILOSTRUCT& record);
// The record from its bytes; the font fields, meaningless once stored, come back as 0.
HILOSTRUCT HiLoRecordFromBytes(const std::array<uint8_t, kHiLoRecordBytes>& bytes);

} // namespace jvchart
