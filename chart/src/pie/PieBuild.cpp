// Building the pie list from the engine data: pies and sectors, what they take over from the
// save list, angles, shares, value texts, cuts and step heights.
#include <jvchart/PieChart.h>

#include "ChartIds.h"
#include "base/LibraryModule.h"
#include "PieGeometry.h"
#include "PieInternals.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Builds the engine's list of pies from its table and settings, and works out the values derived
// for their sectors. PInstallListPie frees the current list, lets a PieBuilder make the pies key
// by key, and then has them laid out. For a pie, InitPie creates the sectors, InitSector fills
// them, and PInitAngles adds totals, angles, shares, texts and cuts. Unless the build is fresh,
// earlier settings survive by pie key and sector number through the save list. The current pie and
// the percentage carry are shared state in the engine, so sectors are worked through in list
// order.
constexpr int kPercentHundredths = 10000;
// Takes the place of zero and missing values, so the total of a pie with sectors stays above 0 and
// can be divided by.
constexpr double kPieZeroStandIn = 0.001;
// Values are held this far from the double's limit so that sums of a million stay finite.
constexpr double kLargestPieValue = 1e300;

void SetTextFace(tagTEXT& text, const char* face)
{
    // Clearing the field first supplies the closing NUL and leaves no remains of a longer name; a
    // name that does not fit is cut.
    std::memset(text.szFace, 0, sizeof text.szFace);
    std::memcpy(text.szFace, face, strnlen(face, sizeof text.szFace - 1));
}

// textIndex is used on the palette without a check, so it must name an existing slot. The three -1
// indexes mean that inset, frame and fill have none.
tagTEXT DefaultAttributes(const char* face, int textIndex, uint8_t style)
{
    tagTEXT text {};
    text.nInsetIndex = -1;
    text.nFrameIndex = -1;
    text.nFillIndex = -1;
    text.crFill = 0xFFFFFFFF;
    text.nTextIndex = textIndex;
    text.crText = jvchart::kPiePalette[textIndex];
    text.bStyle = style;
    SetTextFace(text, face);
    return text;
}

// The saved pies by key and, once a pie is matched, its sectors by number: a rebuild takes
// settings over in one pass over each list.
class SaveIndex {
public:
    explicit SaveIndex(uint32_t list)
    {
        // If two saved pies share a key, try_emplace keeps the first one in the list.
        for (uint32_t handle = list; const PIESTRUCT* pie = PieChart::Pie(handle); handle = pie->hNextPie)
            m_pies.try_emplace(pie->nKey, handle);
    }
    uint32_t FindPie(int key) const
    {
        const auto found = m_pies.find(key);
        // 0 stands for not found; PieChart::Pie turns it into a null pointer, just as it ends the
        // list walks.
        return found == m_pies.end() ? 0 : found->second;
    }
    void IndexSectors(const PIESTRUCT& pie)
    {
        // Holds the sectors of one pie at a time, so this must run for a pie before FindSector is
        // asked about it.
        m_sectors.clear();
        for (uint32_t handle = pie.hFirstSector; const SECTORSTRUCT* sector = PieChart::Sector(handle);
             handle = sector->hNextSector)
            m_sectors.try_emplace(sector->nNumber, handle);
    }
    uint32_t FindSector(int number) const
    {
        const auto found = m_sectors.find(number);
        return found == m_sectors.end() ? 0 : found->second;
    }

private:
    std::unordered_map<int, uint32_t> m_pies;
    std::unordered_map<int, uint32_t> m_sectors;
};

std::vector<uint32_t> SectorHandles(const PIESTRUCT& pie)
{
    std::vector<uint32_t> handles;
    for (uint32_t handle = pie.hFirstSector; const SECTORSTRUCT* sector = PieChart::Sector(handle);
         handle = sector->hNextSector)
        handles.push_back(handle);
    return handles;
}

// bCut is 0 for a sector in place, 1 for one beside a cut, and 2 or more for a cut sector, where
// the number is its level.
bool IsCut(const SECTORSTRUCT* sector)
{
    return sector && sector->bCut >= 2;
}

// Cuts or joins sector `at` of the pie's sectors and marks its neighbours, cyclically.
void CutAt(const std::vector<uint32_t>& handles, size_t at, int on)
{
    const size_t n = handles.size();
    if (at >= n)
        return;
    SECTORSTRUCT* self = PieChart::Sector(handles[at]);
    SECTORSTRUCT* next = PieChart::Sector(handles[(at + 1) % n]);
    // Neighbours wrap round the pie: with 5 sectors and at = 0, the next two are 1 and 2 and the
    // previous two are 4 and 3. Adding 2 * n keeps the last sum from falling below zero even when
    // n is 1.
    SECTORSTRUCT* next2 = PieChart::Sector(handles[(at + 2) % n]);
    SECTORSTRUCT* prev = PieChart::Sector(handles[(at + n - 1) % n]);
    SECTORSTRUCT* prev2 = PieChart::Sector(handles[(at + 2 * n - 2) % n]);
    if (!self || !next || !next2 || !prev || !prev2)
        return;
    self->bCutSides = 0;
    if (on) {
        self->bCut = 2;
        // A neighbour that is itself cut keeps its level; only 0 is raised to 1.
        if (next->bCut == 0)
            next->bCut = 1;
        if (prev->bCut == 0)
            prev->bCut = 1;
        // In bCutSides, 1 says that the previous sector is cut and 2 that the next one is. Seen
        // from `next`, this sector is the previous one, hence 1, or 3 if the sector beyond is cut
        // too.
        next->bCutSides = IsCut(next2) ? 3 : 1;
        prev->bCutSides = IsCut(prev2) ? 3 : 2;
        return;
    }
    self->bCutSides = static_cast<uint8_t>((IsCut(next) ? 2 : 0) + (IsCut(prev) ? 1 : 0));
    // Settled before the neighbours, because their tests below ask whether this sector is still
    // cut. If 0 and 2 of five sectors are cut and 0 is joined, sector 1 stays marked because of 2,
    // while sector 4 goes back to 0.
    self->bCut = IsCut(next) || IsCut(prev) ? 1 : 0;
    next->bCutSides = static_cast<uint8_t>((IsCut(next2) ? 2 : 0) + (IsCut(self) ? 1 : 0));
    if (!IsCut(next))
        next->bCut = IsCut(next2) || IsCut(self) ? 1 : 0;
    prev->bCutSides = static_cast<uint8_t>((IsCut(self) ? 2 : 0) + (IsCut(prev2) ? 1 : 0));
    if (!IsCut(prev))
        prev->bCut = IsCut(self) || IsCut(prev2) ? 1 : 0;
}

// Finds the first selected sector in list order; *index is written only when there is one.
SECTORSTRUCT* SelectedSector(const PIESTRUCT& pie, size_t* index)
{
    size_t i = 0;
    for (uint32_t handle = pie.hFirstSector; SECTORSTRUCT* sector = PieChart::Sector(handle);
         handle = sector->hNextSector, ++i)
        if (sector->bSelected) {
            *index = i;
            return sector;
        }
    return nullptr;
}

} // namespace

void PieChart::PInitChart(int width, int height)
{
    const CString defaultFace = jvchart::g_module.String(IDS_CHART_DEFAULT_FACE);
    const char* face = defaultFace;
    m_Data.tLabelDefault = DefaultAttributes(face, 9, 0);
    m_Data.tValueDefault = DefaultAttributes(face, 12, 0);
    m_Data.tTitleDefault = DefaultAttributes(face, 9, 2);
    m_Data.reserved516 = 0;
    // Held to 16 bits, since the two counts share one 32-bit field.
    const uint32_t series = static_cast<uint32_t>(std::clamp(m_pSize->nCols, 0, 0xFFFF));
    const uint32_t categories = static_cast<uint32_t>(std::clamp(m_pSize->nRows, 0, 0xFFFF));
    m_Data.nShape = static_cast<int32_t>(series << 16 | categories);
    m_Data.bTurn45 = 1;
    m_Data.nLineStyle = 0;
    m_Data.nLineReserved = 12;
    m_Data.crLine = 0;
    // The lower right part of the area, in thousandths of it.
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    // For an area of 400 by 200, left is 200 / 400 = 500, top is 175 / 200 = 875, and right and
    // bottom come to 1000.
    m_Data.rcNote
        = { MulDiv(w / 2, 1000, w), MulDiv(h * 7 / 8, 1000, h), 1000, MulDiv(h * 7 / 8 + h / 8, 1000, h) };
}

double PieChart::PGetData(int category, int series) const
{
    // GetValue takes the series first, the reverse of this method's own parameters.
    const double value = GetValue(series, category);
    // A missing value has no sector, as 0 has none.
    if (!std::isfinite(value) || value == 0.0 || value == jvchart::kMissingValue)
        return kPieZeroStandIn;
    // The sign is dropped, so -30 gets the same sector as 30.
    return std::min(std::fabs(value), kLargestPieValue);
}

// The text sits in m_szLabel and is overwritten by the next call, so it has to be used or copied
// before then.
const char* PieChart::PGetLabel(int index, int key)
{
    char slot[jvchart::kLabelSlot] {};
    // Sectors stand for series except in the dependent pies of a linked chart, where they stand
    // for categories.
    if (!m_Data.bLinked || m_Data.bBySeries || key == 1)
        GetSeriesLabel(index, slot);
    else
        GetCategoryLabel(index, slot);
    std::memcpy(m_szLabel, slot, sizeof slot);
    return m_szLabel;
}

// Copies the look of a text but neither its handle nor its rectangle; callers set those
// themselves.
void PieChart::PInitAttr(tagTEXT& dst, const tagTEXT& src, const SECTORSTRUCT* sector) const
{
    dst.nExtra = src.nExtra;
    const auto resolve = [sector](int32_t& index, COLORREF& color, int32_t fromIndex, COLORREF fromColor) {
        index = fromIndex;
        // Index 255 means the sector's own colour. Without a sector, as for a title, the source
        // colour is taken as it is.
        color = fromIndex == 255 && sector ? sector->crColor : fromColor;
    };
    resolve(dst.nInsetIndex, dst.crInset, src.nInsetIndex, src.crInset);
    resolve(dst.nFrameIndex, dst.crFrame, src.nFrameIndex, src.crFrame);
    resolve(dst.nFillIndex, dst.crFill, src.nFillIndex, src.crFill);
    resolve(dst.nTextIndex, dst.crText, src.nTextIndex, src.crText);
    dst.bFontExtra = src.bFontExtra;
    std::memcpy(dst.szFace, src.szFace, sizeof dst.szFace);
    dst.szFace[sizeof dst.szFace - 1] = '\0';
    dst.bStyle = src.bStyle;
}

void PieChart::PValueString(const PIESTRUCT& pie, SECTORSTRUCT& sector)
{
    // The first sector restarts the running sums, so the texts of a pie must be made in list order
    // from the first sector on.
    if (Sector(pie.hFirstSector) == &sector) {
        m_nPercentSum = 0;
        m_dPercentCarry = 0.0;
    }
    jvchart::FreeHandle(sector.tValue.hText);
    char number[64] {};
    std::string text;
    if (pie.bShowPercent) {
        int share = 0;
        if (sector.hNextSector) {
            // The fraction cut off here is carried to the next sector. Three equal values give
            // 3333, carry 0.33, then 3333 again, and the last sector takes the rest, 10000 - 6666
            // = 3334. The texts read 33.33%, 33.33% and 33.34% and add up to 100.
            const double x = sector.dValue / pie.dTotal * kPercentHundredths + m_dPercentCarry;
            share = static_cast<int>(std::clamp(x, 0.0, static_cast<double>(kPercentHundredths)));
            m_dPercentCarry = x - share;
            m_nPercentSum += share;
        } else {
            share = kPercentHundredths - m_nPercentSum;
        }
        // The share is in hundredths of a percent: 1234 prints as 12.34% and 5 as 0.05%.
        std::snprintf(number, sizeof number, "%d.%02d%%", share / 100, std::abs(share % 100));
        text = number;
        if (pie.bShowValue) {
            std::snprintf(number, sizeof number, "(%.2f)", sector.dValue);
            text += number;
        }
    } else if (pie.bShowValue) {
        std::snprintf(number, sizeof number, "%.2f", sector.dValue);
        text = number;
    } else {
        return;
    }
    sector.tValue.hText = PCreateText(text.c_str());
    // A failure is only flagged here; PInstallListPie looks at the flag after the build and drops
    // the list.
    if (!sector.tValue.hText)
        m_bOutOfMemory = 1;
}

void PieChart::PStepBlock(const PIESTRUCT& pie, SECTORSTRUCT& sector) const
{
    // The heights rest on figures from PInitAngles, which must have run for the pie. A share of 25
    // gives height 25 in mode 2 and 75 in mode 3; an unlisted mode leaves the height as it is.
    switch (pie.bStepMode) {
    case 1:
        sector.nHeight = sector.nRankPercent;
        break;
    case 2:
        sector.nHeight = sector.nSharePercent;
        break;
    case 3:
        sector.nHeight = 100 - sector.nSharePercent;
        break;
    case 4:
        sector.nHeight = static_cast<int>(sector.dValue2 / pie.dTotal2 * 100);
        break;
    default:
        break;
    }
}

void PieChart::PDoStep(PIESTRUCT& pie)
{
    for (uint32_t handle = pie.hFirstSector; SECTORSTRUCT* sector = Sector(handle);
         handle = sector->hNextSector)
        PStepBlock(pie, *sector);
}

void PieChart::P_MakeStepBlock(PIESTRUCT& pie, int mode)
{
    pie.bStepped = 1;
    // A pie seen without any tilt is given one; a pie already tilted keeps its view.
    if (pie.nTiltV == 0 && pie.nTiltH == 0)
        pie.nTiltV = 60;
    pie.bStepMode = static_cast<uint8_t>(mode);
    PDoStep(pie);
}

int PieChart::PInitAngles(PIESTRUCT& pie)
{
    const std::vector<uint32_t> handles = SectorHandles(pie);
    double cumulative = 0.0;
    double total2 = 0.0;
    for (uint32_t handle : handles) {
        SECTORSTRUCT* sector = Sector(handle);
        cumulative += sector->dValue;
        total2 += sector->dValue2;
        // The running sum is kept in the sector because the angles need the full total, which is
        // known only after this pass.
        sector->dCumulative = cumulative;
    }
    pie.dTotal = cumulative;
    // With no second values the total becomes 1, so that mode 4 of PStepBlock divides by something
    // other than 0 and yields height 0.
    pie.dTotal2 = total2 == 0.0 ? 1.0 : total2;
    const int n = static_cast<int>(handles.size());
    int previousEnd = 0;
    for (int i = 0; i < n; ++i) {
        SECTORSTRUCT* sector = Sector(handles[static_cast<size_t>(i)]);
        m_Data.hCurSector = handles[static_cast<size_t>(i)];
        PValueString(pie, *sector);
        // Falls with the place in the list, not with the value: four sectors get 100, 75, 50 and
        // 25.
        sector->nRankPercent = static_cast<int>(100LL * (n - i) / n);
        sector->nSharePercent = static_cast<int>(sector->dValue / pie.dTotal * 100);
        // Reads the rank and share set just above, so it has to follow them.
        PStepBlock(pie, *sector);
        // Taken from the running sum instead of adding up rounded angles, so the rounding does not
        // build up. Values 1, 2 and 4 end at 51, 154 and 360; the last end is fixed so that the
        // circle closes.
        sector->nEndAngle = i + 1 == n ? 360 : static_cast<int>(sector->dCumulative / pie.dTotal * 360);
        sector->nStartAngle = previousEnd;
        previousEnd = sector->nEndAngle;
    }
    for (size_t i = 0; i < handles.size(); ++i) {
        SECTORSTRUCT* sector = Sector(handles[i]);
        if (sector->bCut >= 2) {
            // CutAt sets the level to 2, so a sector kept at level 5 would lose it. The level is
            // put back once the neighbours are marked.
            const uint8_t level = sector->bCut;
            CutAt(handles, i, 1);
            sector->bCut = level;
        }
    }
    PBeginSector();
    // The index of the last sector, or -1 for a pie without sectors.
    return n - 1;
}

void PieChart::PYesNoCut(uint32_t sector, int on)
{
    const PIESTRUCT* pie = PGetPie();
    if (!pie)
        return;
    const std::vector<uint32_t> handles = SectorHandles(*pie);
    const auto at = std::find(handles.begin(), handles.end(), sector);
    // A handle that is not in the current pie gives an index equal to the size, and CutAt then
    // does nothing.
    CutAt(handles, static_cast<size_t>(at - handles.begin()), on);
    PBeginSector();
}

int PieChart::PIncCut(PIESTRUCT& pie)
{
    size_t index = 0;
    SECTORSTRUCT* sector = SelectedSector(pie, &index);
    // bCut is one byte, so 255 is the highest level; one step more would wrap to 0.
    if (!sector || sector->bCut == 255)
        return 0;
    // Levels 0 and 1 both become 2 through CutAt, which also marks the neighbours. From 2 on only
    // the level grows, since the neighbours are marked already.
    if (sector->bCut < 2)
        CutAt(SectorHandles(pie), index, 1);
    else
        ++sector->bCut;
    return 1;
}

int PieChart::PDecCut(PIESTRUCT& pie)
{
    size_t index = 0;
    SECTORSTRUCT* sector = SelectedSector(pie, &index);
    if (!sector || sector->bCut < 2)
        return 0;
    // Level 2 is the lowest cut, so one step down joins the sector again and its neighbours are
    // worked out anew; level 3 merely becomes 2.
    if (sector->bCut == 2) {
        sector->bCut = 0;
        CutAt(SectorHandles(pie), index, 0);
    } else {
        --sector->bCut;
    }
    return 1;
}

void PieChart::PDeleteHL(PIESTRUCT& pie)
{
    for (uint32_t handle = pie.hFirstSector; SECTORSTRUCT* sector = Sector(handle);
         handle = sector->hNextSector)
        sector->bSelected = 0;
}

// Leaves the walk at the pie it returns, and gives null when no pie has the focus.
PIESTRUCT* PieChart::PGetFocusPie()
{
    PBeginPie();
    while (PIESTRUCT* pie = PSelectPie())
        if (pie->bFocus)
            return pie;
    return nullptr;
}

// One build of the current list from the engine data, with what the save list keeps.
class PieBuilder {
public:
    PieBuilder(PieChart& engine, int series, int categories)
        : m_engine(engine)
        , m_data(engine.m_Data)
        , m_saved(engine.m_bFresh ? 0 : engine.m_Data.hSaveList)
        , m_S(series)
        , m_C(categories)
    {
    }

    // False when a block could not be had.
    bool MakePie(int key)
    {
        const uint32_t handle = m_engine.PCreatePie();
        PIESTRUCT* pie = PieChart::Pie(handle);
        if (!pie)
            return false;
        // PCreateSector is told no pie, so the new pie has to be the current one before InitPie
        // makes its sectors.
        m_engine.PSetPieHand(handle);
        m_engine.PBeginSector();
        const PIESTRUCT* saved = PieChart::Pie(m_saved.FindPie(key));
        if (saved)
            m_saved.IndexSectors(*saved);
        // InitPie works from a copy, so its source does not hang on the saved block while new
        // blocks are created.
        const PIESTRUCT savedCopy = saved ? *saved : PIESTRUCT {};
        return InitPie(*pie, key, saved ? &savedCopy : nullptr);
    }

private:
    // In a linked chart key 1 is the main pie; higher keys are the pies that depend on it.
    bool Secondary(int key) const { return m_data.bLinked && key != 1; }

    bool InitPie(PIESTRUCT& pie, int key, const PIESTRUCT* saved)
    {
        if (saved) {
            pie.bKept = 1;
            pie.nRadius = saved->nRadius;
            pie.nThickness = saved->nThickness;
            pie.nTiltV = saved->nTiltV;
            pie.nTiltH = saved->nTiltH;
            pie.nRotation = saved->nRotation;
            pie.nSavedTiltV = saved->nSavedTiltV;
            pie.nSavedTiltH = saved->nSavedTiltH;
            pie.bShowPercent = saved->bShowPercent;
            pie.bShowValue = saved->bShowValue;
            pie.nReserved5 = saved->nReserved5;
            pie.bStepped = saved->bStepped;
            pie.bStepMode = saved->bStepMode;
            m_engine.PInitAttr(pie.tTitle, saved->tTitle, nullptr);
            // PInitAttr leaves the rectangle out, so the title's place is taken over separately.
            pie.tTitle.rcText = saved->tTitle.rcText;
            pie.rcPie = saved->rcPie;
        } else {
            pie.bKept = 0;
            pie.nRadius = jvchart::kNewRadius;
            pie.nThickness = jvchart::kNewThickness;
            pie.bShowPercent = 1;
            pie.bShowValue = 0;
            pie.nReserved5 = 5;
            pie.nRotation = 0;
            pie.nTiltV = 0;
            // A new pie of a complex chart shows its second values as sector heights, mode 4 of
            // PStepBlock; the others start as plain pies with the default tilt.
            if (m_data.bComplex) {
                pie.bStepped = 1;
                pie.bStepMode = 4;
            } else {
                pie.nTiltH = 50;
            }
            m_engine.PInitAttr(pie.tTitle, m_data.tTitleDefault, nullptr);
        }
        pie.nKey = key;

        char title[jvchart::kLabelSlot] {};
        // Dependent pies are titled by series, one behind the key: key 3 takes the label of series
        // 2. With exactly two categories the second pie stands for a category and is titled by it.
        if (m_data.bLinked && m_C != 2 && key > 1)
            m_engine.GetSeriesLabel(key - 1, title);
        else
            m_engine.GetCategoryLabel(key, title);
        pie.tTitle.hText = PieChart::PCreateText(title);
        if (!pie.tTitle.hText)
            return false;

        const bool secondary = Secondary(key) && !m_data.bBySeries;
        // The main pie already shows category 1, so a dependent pie has one sector for each
        // category from 2 on. With 4 categories that is 3 sectors, and sector 1 of key 3 reads
        // category 2 of series 2.
        const int count = secondary ? m_C - 1 : m_S;
        for (int i = 1; i <= count; ++i) {
            const double value = secondary ? m_engine.PGetData(i + 1, key - 1) : m_engine.PGetData(key, i);
            const double value2 = !secondary && m_data.bComplex && m_engine.m_nDepthCategory != 0
                ? m_engine.PGetData(m_engine.m_nDepthCategory, i)
                : 0.0;
            const uint32_t handle = m_engine.PCreateSector();
            SECTORSTRUCT* sector = PieChart::Sector(handle);
            if (!sector)
                return false;
            m_engine.PSetSecHand(handle);
            const SECTORSTRUCT* kept = saved ? PieChart::Sector(m_saved.FindSector(i)) : nullptr;
            // Copied for the same reason as the saved pie.
            const SECTORSTRUCT keptCopy = kept ? *kept : SECTORSTRUCT {};
            if (!InitSector(*sector, i, key, value, value2, kept ? &keptCopy : nullptr))
                return false;
        }
        // Needs the complete sector list, since shares and angles depend on the total.
        pie.nLastSector = m_engine.PInitAngles(pie);
        if (!saved)
            if (const SECTORSTRUCT* first = PieChart::Sector(pie.hFirstSector))
                pie.nRotation = first->nEndAngle / 2;
        return true;
    }

    bool InitSector(
        SECTORSTRUCT& sector, int number, int key, double value, double value2, const SECTORSTRUCT* saved)
    {
        sector.nNumber = number;
        sector.dValue = value;
        sector.dValue2 = value2;
        if (saved) {
            // The mask keeps a saved index within 0 to 15.
            sector.nColorIndex = saved->nColorIndex & 15;
            sector.crColor = saved->crColor;
            sector.bCut = saved->bCut;
        } else {
            // New sectors of a main pie leave their last number in bColorBase, and dependent pies
            // go on from there. After a main pie with 4 new sectors, sector 1 of a dependent pie
            // gets n = 1 + 4 - 1 = 4, the fifth colour in the order.
            int n = number - 1;
            if (Secondary(key))
                n = number + m_data.bColorBase - 1;
            else
                m_data.bColorBase = static_cast<uint8_t>(number);
            sector.nColorIndex = jvchart::kSectorColorOrder[n % 16];
            sector.crColor = jvchart::kPiePalette[sector.nColorIndex];
        }
        // Counts the different sector numbers used over the pies, with one bit for each number:
        // number 3 sets bit 2 the first time it appears and adds nothing later. The mask has 64
        // bits, so higher numbers are not counted.
        if ((!m_data.bLinked || (Secondary(key) && !m_data.bBySeries)) && number <= 64) {
            const uint64_t bit = uint64_t { 1 } << (number - 1);
            if (!(m_engine.m_SeenNumbers & bit)) {
                m_engine.m_SeenNumbers |= bit;
                ++m_data.nSectorNumbers;
            }
        }
        // When both pies of a two-category chart show the series, only the first gets label texts.
        // In other dependent pies the label index is one higher than the number, because category
        // 1 belongs to the main pie.
        if (!m_data.bBySeries || key == 1) {
            const int index = Secondary(key) && !m_data.bBySeries ? number + 1 : number;
            sector.tLabel.hText = PieChart::PCreateText(m_engine.PGetLabel(index, key));
            if (!sector.tLabel.hText)
                return false;
        }
        // Must follow the choice of crColor, since a text with index 255 takes its colour from the
        // sector.
        m_engine.PInitAttr(sector.tLabel, saved ? saved->tLabel : m_data.tLabelDefault, &sector);
        m_engine.PInitAttr(sector.tValue, saved ? saved->tValue : m_data.tValueDefault, &sector);
        return true;
    }

    PieChart& m_engine;
    tagDATALIST& m_data;
    SaveIndex m_saved;
    int m_S;
    int m_C;
};

int PieChart::PInstallListPie(int width, int height, int fresh)
{
    m_bFresh = fresh;
    m_bOutOfMemory = 0;
    // Reset here because the builder adds to the mask and the count pie by pie.
    m_SeenNumbers = 0;
    m_Data.nSectorNumbers = 0;
    m_Data.bBySeries = 0;
    // The counts come from the engine's own table, never from a stored shape.
    const int S = std::clamp(m_pSize->nCols, 0, 0xFFFF);
    const int C = std::clamp(m_pSize->nRows, 0, 0xFFFF);
    m_Data.nShape = static_cast<int32_t>(static_cast<uint32_t>(S) << 16 | static_cast<uint32_t>(C));
    // Frees the current list, so records that should live on must have been moved to hSaveList
    // before the call.
    jvchart::FreePieList(m_Data.hPieList);
    PBeginPie();

    PieBuilder builder(*this, S, C);
    bool built = true;
    int pies = 0;
    if (m_Data.bLinked && S >= 1) {
        built = built && builder.MakePie(1);
        pies = 1;
        if (C == 2) {
            // Set after the main pie and before the second one, so that the second pie is built
            // from the series as well instead of from a single category.
            m_Data.bBySeries = 1;
            built = built && builder.MakePie(2);
            pies = 2;
        } else if (C >= 2) {
            // One dependent pie per series: 3 series and 4 categories use keys 2 to 4, which makes
            // 4 pies with the main one.
            for (int key = 2; built && key <= S + 1; ++key, ++pies)
                built = builder.MakePie(key);
        }
    } else if (!m_Data.bLinked) {
        const int step = m_Data.bComplex ? 2 : 1;
        for (int key = 1; built && key <= C; key += step, ++pies) {
            // Complex charts take the categories in pairs, value and depth. Five categories give
            // keys 1, 3 and 5 with depth categories 2, 4 and 0, where 0 means that the last pie
            // has no second values.
            m_nDepthCategory = m_Data.bComplex && key + 1 <= C ? key + 1 : 0;
            built = builder.MakePie(key);
        }
        m_nDepthCategory = 0;
    }
    PBeginPie();
    // A list built in part is not kept: it is freed, nLastPie becomes -1 and the caller gets 0.
    if (!built || m_bOutOfMemory) {
        jvchart::FreePieList(m_Data.hPieList);
        m_Data.nLastPie = -1;
        MessageBoxA(nullptr, jvchart::g_module.String(IDS_CHART_NO_MEMORY),
            jvchart::g_module.String(IDS_CHART_ERROR), MB_OK);
        return 0;
    }
    m_Data.nLastPie = pies - 1;
    // The linked layout needs a main pie and at least one more; a linked chart with a single
    // category has one pie and is laid out like the unlinked ones.
    if (m_Data.bLinked && pies >= 2)
        jvchart::LayLinkedPies(*this, pies, width, height);
    else if (pies >= 1)
        jvchart::LayMultiplePies(*this, pies, width, height);
    return 1;
}
