// The engine data every chart engine shares: the settings, the sizes and the five blocks.
#include <jvchart/ChartEngine.h>

#include "ChartIds.h"
#include "LibraryModule.h"

#include <pravane/kernel/Guards.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;
// Returned by GetValue in place of 0 and for a value that cannot be read, so its callers do not
// receive an exact zero.
constexpr double kZeroStandIn = 0.001;
constexpr int kSampleCount = 4;
// Series after series.
constexpr double kEngineSampleValues[kSampleCount][kSampleCount] = {
    { 5, 22, 6, 14 },
    { 12, 7, 3, 12 },
    { 24, 16, 15, 22 },
    { 13, 3, 4.2, 3 },
};
constexpr COLORREF kEngineSampleColors[kSampleCount] = { 0x000080, 0x008000, 0x008080, 0x800000 };

// Where a value stands in the values block: series after series, each of nRows categories.
size_t ValueIndex(const CHARTSIZE& size, int series, int category)
{
    // With 4 categories, series 2 and category 3 stand at 1 * 4 + 2 = 6. The caller checks the
    // ranges first, since an index of 0 would wrap in size_t.
    return static_cast<size_t>(series - 1) * static_cast<size_t>(size.nRows)
        + static_cast<size_t>(category - 1);
}

void FreeBlock(HGLOBAL& block)
{
    if (block)
        GlobalFree(block);
    // Clearing the handle makes a second release harmless, which AllocBlocks relies on when it
    // frees before it allocates.
    block = nullptr;
}

// A copy of a whole block, or null when there is none or no memory for it.
HGLOBAL DuplicateBlock(HGLOBAL block)
{
    if (!block)
        return nullptr;
    const SIZE_T size = GlobalSize(block);
    // The owner frees the new block on the early returns below, until Detach hands it to the
    // caller.
    kernel::GlobalMemory copy(GlobalAlloc(kBlockFlags, size));
    if (!copy)
        return nullptr;
    kernel::GlobalLockGuard from(block);
    kernel::GlobalLockGuard to(copy.Get());
    if (!from || !to)
        return nullptr;
    std::memcpy(to.Get(), from.Get(), size);
    return copy.Detach();
}

void ReadSlot(HGLOBAL block, int count, int index, char* out)
{
    // The text is emptied first, so a bad index or a failed lock still leaves a terminated string.
    // The buffer must hold kMaxLabelLength + 1 characters.
    out[0] = '\0';
    if (index < 1 || index > count)
        return;
    kernel::GlobalLockGuard lock(block);
    if (!lock)
        return;
    const char* slot = lock.As<char>() + static_cast<size_t>(index - 1) * jvchart::kLabelSlot;
    std::memcpy(out, slot, jvchart::kMaxLabelLength);
    out[jvchart::kMaxLabelLength] = '\0';
}

void WriteSlot(HGLOBAL block, int count, int index, const char* text)
{
    if (index < 1 || index > count)
        return;
    kernel::GlobalLockGuard lock(block);
    if (!lock)
        return;
    char* slot = lock.As<char>() + static_cast<size_t>(index - 1) * jvchart::kLabelSlot;
    // The whole slot is cleared so that no tail of a longer earlier label remains. A null text
    // therefore just empties the label, and a long one is cut at kMaxLabelLength.
    std::memset(slot, 0, jvchart::kLabelSlot);
    if (text)
        std::memcpy(slot, text, strnlen(text, jvchart::kMaxLabelLength));
}

} // namespace

ChartEngine::ChartEngine()
    : m_pSettings(std::make_unique<CHARTSETTINGS>())
    , m_pSize(std::make_unique<CHARTSIZE>())
    , m_hSeries(nullptr)
    , m_bMetafile(0)
    , m_hDC(nullptr)
    , m_hAttribDC(nullptr)
    , m_bDataFaultShown(0)
{
    // The counts must be set before AllocBlocks, which takes the block sizes from them.
    m_pSize->nCols = kSampleCount;
    m_pSize->nRows = kSampleCount;
    AllocBlocks();

    CHARTSETTINGS& settings = *m_pSettings;
    settings.shfx = 30;
    settings.shfy = 20;
    settings.bwdt = 50;
    settings.grtp = jvchart::kClusteredBar;
    settings.crBackground = 0x0000FFFF;
    settings.tgrk = 3;
    settings.tgrx = 3;
    settings.serf = 3;
    settings.vy1f = 3;
    settings.xtic = 1;
    settings.y1tc = 1;
    settings.y2tc = 1;

    // If the allocation failed, the setters find no block to lock and the engine simply starts
    // without samples.
    for (int i = 1; i <= kSampleCount; ++i) {
        SetSeriesLabel(i, " ");
        SetCategoryLabel(i, " ");
        SetColor(i, kEngineSampleColors[i - 1]);
        for (int category = 1; category <= kSampleCount; ++category)
            SetValue(i, category, kEngineSampleValues[i - 1][category - 1]);
    }
}

ChartEngine::~ChartEngine()
{
    FreeBlocks();
}

ChartEngine& ChartEngine::operator=(const ChartEngine& other)
{
    if (this == &other)
        return *this;
    // Must come before the structures are copied, because the copy overwrites the handles and the
    // old blocks could no longer be freed.
    FreeBlocks();
    *m_pSettings = *other.m_pSettings;
    *m_pSize = *other.m_pSize;
    // After the structure copy these handles still belong to the other engine. Each is replaced by
    // a duplicate, or by null when that fails, so that two engines never free the same block.
    m_pSettings->hColors = DuplicateBlock(other.m_pSettings->hColors);
    m_pSize->hValues = DuplicateBlock(other.m_pSize->hValues);
    m_pSize->hRowLabels = DuplicateBlock(other.m_pSize->hRowLabels);
    m_pSize->hColLabels = DuplicateBlock(other.m_pSize->hColLabels);
    m_hSeries = DuplicateBlock(other.m_hSeries);
    m_bMetafile = other.m_bMetafile;
    // The device contexts are copied as plain handles, so both engines then refer to the same
    // ones.
    m_hDC = other.m_hDC;
    m_hAttribDC = other.m_hAttribDC;
    m_bDataFaultShown = 0;
    return *this;
}

// Gives the engine zeroed blocks for the present counts and returns 1, or shows a message and
// returns 0 with no block held. Existing values, labels and colours are lost either way.
int ChartEngine::AllocBlocks()
{
    FreeBlocks(); // blocks of earlier counts are never left behind
    m_bDataFaultShown = 0;
    const int cols = m_pSize->nCols;
    const int rows = m_pSize->nRows;
    bool allocated = false;
    // The counts are checked before they are multiplied into byte sizes. Counts that do not fit
    // end in the same message as a lack of memory.
    if (jvchart::ChartCountsFit(rows, cols)) {
        const SIZE_T series = static_cast<SIZE_T>(cols);
        const SIZE_T categories = static_cast<SIZE_T>(rows);
        m_hSeries = GlobalAlloc(kBlockFlags, series * sizeof(DATASERIES));
        m_pSize->hValues = GlobalAlloc(kBlockFlags, categories * series * sizeof(double));
        m_pSize->hRowLabels = GlobalAlloc(kBlockFlags, categories * jvchart::kLabelSlot);
        m_pSize->hColLabels = GlobalAlloc(kBlockFlags, series * jvchart::kLabelSlot);
        m_pSettings->hColors = GlobalAlloc(kBlockFlags, series * sizeof(COLORREF));
        allocated = m_hSeries && m_pSize->hValues && m_pSize->hRowLabels && m_pSize->hColLabels
            && m_pSettings->hColors;
    }
    if (allocated)
        return 1;
    MessageBoxA(nullptr, jvchart::g_module.String(IDS_CHART_NO_MEMORY),
        jvchart::g_module.String(IDS_CHART_ERROR), MB_OK);
    // Some of the five allocations may have succeeded, and these are given back so that the engine
    // holds all blocks or none.
    FreeBlocks();
    return 0;
}

void ChartEngine::FreeBlocks()
{
    FreeBlock(m_hSeries);
    FreeBlock(m_pSize->hValues);
    FreeBlock(m_pSize->hRowLabels);
    FreeBlock(m_pSize->hColLabels);
    FreeBlock(m_pSettings->hColors);
}

// A stored 0, an index out of range and a missing block all read as 0.001, so the caller cannot
// tell them apart.
double ChartEngine::GetValue(int series, int category) const
{
    const CHARTSIZE& size = *m_pSize;
    if (series < 1 || series > size.nCols || category < 1 || category > size.nRows)
        return kZeroStandIn;
    kernel::GlobalLockGuard lock(size.hValues);
    if (!lock)
        return kZeroStandIn;
    const double value = lock.As<double>()[ValueIndex(size, series, category)];
    return value == 0.0 ? kZeroStandIn : value;
}

void ChartEngine::SetValue(int series, int category, double value)
{
    const CHARTSIZE& size = *m_pSize;
    if (series < 1 || series > size.nCols || category < 1 || category > size.nRows)
        return;
    m_bDataFaultShown = 0;
    kernel::GlobalLockGuard lock(size.hValues);
    if (lock)
        lock.As<double>()[ValueIndex(size, series, category)] = value;
}

// Fills the whole block under a single lock, one series after another. The callback runs while the
// block is locked, so it must not reallocate or free the engine's blocks or change the counts.
void ChartEngine::SetValues(const std::function<double(int series, int category)>& valueOf)
{
    const CHARTSIZE& size = *m_pSize;
    m_bDataFaultShown = 0;
    kernel::GlobalLockGuard lock(size.hValues);
    if (!lock)
        return;
    for (int series = 1; series <= size.nCols; ++series)
        for (int category = 1; category <= size.nRows; ++category)
            lock.As<double>()[ValueIndex(size, series, category)] = valueOf(series, category);
}

// Black stands for a bad series number or a missing block as well as for a stored black.
COLORREF ChartEngine::GetColor(int series) const
{
    if (series < 1 || series > m_pSize->nCols)
        return 0;
    kernel::GlobalLockGuard lock(m_pSettings->hColors);
    return lock ? lock.As<COLORREF>()[series - 1] : 0;
}

void ChartEngine::SetColor(int series, COLORREF color)
{
    if (series < 1 || series > m_pSize->nCols)
        return;
    kernel::GlobalLockGuard lock(m_pSettings->hColors);
    if (lock)
        lock.As<COLORREF>()[series - 1] = color;
}

void ChartEngine::SetColors(const std::function<COLORREF(int series)>& colorOf)
{
    kernel::GlobalLockGuard lock(m_pSettings->hColors);
    if (!lock)
        return;
    for (int series = 1; series <= m_pSize->nCols; ++series)
        lock.As<COLORREF>()[series - 1] = colorOf(series);
}

// Rows are the categories and columns the series, so the row labels are bounded by nRows and the
// column labels by nCols.
void ChartEngine::GetCategoryLabel(int category, char* out) const
{
    ReadSlot(m_pSize->hRowLabels, m_pSize->nRows, category, out);
}

void ChartEngine::GetSeriesLabel(int series, char* out) const
{
    ReadSlot(m_pSize->hColLabels, m_pSize->nCols, series, out);
}

void ChartEngine::SetCategoryLabel(int category, const char* text)
{
    WriteSlot(m_pSize->hRowLabels, m_pSize->nRows, category, text);
}

void ChartEngine::SetSeriesLabel(int series, const char* text)
{
    WriteSlot(m_pSize->hColLabels, m_pSize->nCols, series, text);
}
