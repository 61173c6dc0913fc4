// The pie engine's records in storage: the "PCHT" block tree, the overlay of stored records on
// a list rebuilt from the current data, and what a stored record may hold once read.
#include <jvchart/PieChart.h>

#include "PieInternals.h"
#include "base/StoredDamage.h"

#include <chunkio32/BlockList.h>
#include <chunkio32/DRIFF.h>
#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// Writes the chart's settings, pies and sectors as raw memory images into nested blocks, and reads
// them back over a freshly built list. Saving rebuilds first, then writes copies whose handles are
// 0. Opening frees the live lists, copies the settings in, resets and limits them, and builds a
// list from the result. Stored pies and sectors are then matched to that list by position, not by
// any key, and each is brought into range before it replaces a live record. The list so filled
// finally serves as the save list for a second build. Damage is collected along the way without
// stopping the read.
static_assert(std::endian::native == std::endian::little, "the pie records are stored as they lie in memory");

namespace {

constexpr UINT kPieListBlock = 64;
// Plain int parameters let the LONG edges of a RECT and the int limits meet in one type, which
// std::clamp requires.
int Clamp(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

// Each edge is limited on its own, so left may still lie beyond right; Open takes the absolute
// width and height for that reason.
void ClampRect(RECT& rect)
{
    rect.left = Clamp(rect.left, -jvchart::kLargestPieArea, jvchart::kLargestPieArea);
    rect.top = Clamp(rect.top, -jvchart::kLargestPieArea, jvchart::kLargestPieArea);
    rect.right = Clamp(rect.right, -jvchart::kLargestPieArea, jvchart::kLargestPieArea);
    rect.bottom = Clamp(rect.bottom, -jvchart::kLargestPieArea, jvchart::kLargestPieArea);
}

int Flag(int value)
{
    return value ? 1 : 0;
}

// A colour index is a palette entry, -1 for none or 255 for the sector's colour.
int32_t ColorIndex(int32_t index)
{
    return (index >= -1 && index <= 15) || index == 255 ? index : -1;
}

void SanitiseText(tagTEXT& text)
{
    ClampRect(text.rcText);
    text.nInsetIndex = ColorIndex(text.nInsetIndex);
    text.nFrameIndex = ColorIndex(text.nFrameIndex);
    text.nFillIndex = ColorIndex(text.nFillIndex);
    text.nTextIndex = ColorIndex(text.nTextIndex);
    // Ends the face name inside its field even when the stored bytes fill it completely.
    text.szFace[sizeof text.szFace - 1] = '\0';
    // Keeps the low three bits, so 12 becomes 4.
    text.bStyle &= 7;
}

void SanitisePie(PIESTRUCT& pie)
{
    SanitiseText(pie.tTitle);
    pie.nRadius = Clamp(pie.nRadius, 0, jvchart::kPieUnits);
    pie.nThickness = Clamp(pie.nThickness, 0, jvchart::kPieUnits);
    pie.nTiltV = Clamp(pie.nTiltV, 0, 180);
    pie.nTiltH = Clamp(pie.nTiltH, 0, 180);
    pie.nSavedTiltV = Clamp(pie.nSavedTiltV, 0, 180);
    pie.nSavedTiltH = Clamp(pie.nSavedTiltH, 0, 180);
    // An angle is wrapped rather than clamped, which keeps its direction: 400 becomes 40 and -30
    // becomes 330.
    pie.nRotation = ((pie.nRotation % 360) + 360) % 360;
    pie.bShowPercent = Flag(pie.bShowPercent);
    pie.bShowValue = Flag(pie.bShowValue);
    pie.bStepped = Flag(pie.bStepped);
    pie.bFocus = Flag(pie.bFocus);
    ClampRect(pie.rcPie);
    // A finite total passes unchanged; NaN or an infinity is replaced before it can spread through
    // later arithmetic.
    if (!std::isfinite(pie.dTotal))
        pie.dTotal = 0.0;
    if (!std::isfinite(pie.dTotal2))
        pie.dTotal2 = 1.0;
}

void SanitiseSector(SECTORSTRUCT& sector)
{
    SanitiseText(sector.tValue);
    SanitiseText(sector.tLabel);
    // Masking maps any index to 0 to 15, so 17 becomes 1.
    sector.nColorIndex &= 15;
    sector.crColor &= 0xFFFFFF;
    // The height is a percentage, which the edge-on bar scales by its half length.
    sector.nHeight = Clamp(sector.nHeight, 0, 100);
    sector.bCutSides &= 3;
    sector.bSelected = 0;
}

// A stored record laid over a live one: every field but the live handle fields.
template <class Record>
void LayOver(Record& live, const void* stored, size_t length)
{
    // Starting from the live record means that a shorter stored one leaves the fields past its end
    // as they are. The min below keeps a longer one from writing past the record.
    Record merged = live;
    std::memcpy(&merged, stored, std::min(length, sizeof(Record)));
    if constexpr (std::is_same_v<Record, PIESTRUCT>) {
        // Handles name objects of the running chart, so the live ones are put back over whatever
        // was stored. Losing hNextPie or hFirstSector here would break the walks that continue
        // from this record.
        merged.tTitle.hText = live.tTitle.hText;
        merged.hFirstSector = live.hFirstSector;
        merged.hBitmap = live.hBitmap;
        merged.hNextPie = live.hNextPie;
        SanitisePie(merged);
    } else {
        merged.tValue.hText = live.tValue.hText;
        merged.tLabel.hText = live.tLabel.hText;
        merged.hNextSector = live.hNextSector;
        SanitiseSector(merged);
    }
    // Assigned last, so the live record does not hold values that have yet to be limited.
    live = merged;
}

// Copies for storage, every handle field 0.
PIESTRUCT StoredPie(const PIESTRUCT& pie)
{
    // A handle field added to the record has to be cleared here and also restored in LayOver.
    PIESTRUCT copy = pie;
    copy.tTitle.hText = 0;
    copy.hFirstSector = 0;
    copy.hBitmap = 0;
    copy.hNextPie = 0;
    return copy;
}

SECTORSTRUCT StoredSector(const SECTORSTRUCT& sector)
{
    SECTORSTRUCT copy = sector;
    copy.tValue.hText = 0;
    copy.tLabel.hText = 0;
    copy.hNextSector = 0;
    return copy;
}

// Reads the current data block (at most `limit` bytes); empty when it cannot be read.
std::vector<uint8_t> ReadCurrent(DRIFF& riff, DWORD size, DWORD limit)
{
    std::vector<uint8_t> bytes(std::min(size, limit));
    // An empty result also covers a block of size 0, and callers then leave the live record alone.
    if (bytes.empty())
        return bytes;
    const DWORD result = riff.ReadBlock(bytes.data(), static_cast<DWORD>(bytes.size()));
    // A short read is accepted. The buffer keeps its requested size, and bytes that were not
    // delivered stay 0 from the vector's construction.
    if (result != 0 && result != BIO_ERR_SHORTREAD)
        bytes.clear();
    return bytes;
}

constexpr char kPiesDamaged[]
    = "the pie settings (LIST \"PCHT\") are damaged: settings of pies or sectors are lost";

// Each sector of the pie takes the next "sstr" child of the "SEC " list the DRIFF stands on.
void ReadSectors(DRIFF& riff, PIESTRUCT& pie, jvchart::StoredDamage& damage)
{
    const DWORD sstr = riff.GetBlockID("sstr");
    chunkio::BlockList children(riff);
    uint32_t handle = pie.hFirstSector;
    while (children.Next()) {
        SECTORSTRUCT* sector = PieChart::Sector(handle);
        if (!chunkio::IsPrintableId(children.Id()))
            damage.Note(kPiesDamaged);
        // A foreign child is skipped without advancing the handle, so it does not use up a sector.
        // Once the live sectors run out, the walk still goes on to check the remaining ids.
        if (!sector || children.Kind() != BIO_DATA || children.Id() != sstr)
            continue;
        const std::vector<uint8_t> bytes = ReadCurrent(riff, children.Size(), sizeof(SECTORSTRUCT));
        // Cleared here as well as in SanitiseSector, because an unreadable record does not get as
        // far as LayOver.
        sector->bSelected = 0;
        if (!bytes.empty())
            LayOver(*sector, bytes.data(), bytes.size());
        // Advances even when the record was unreadable, so the records after it still meet their
        // own sectors. The link is the live one, since LayOver keeps it.
        handle = sector->hNextSector;
    }
    if (children.Damaged())
        damage.Note(kPiesDamaged);
}

// This and the similar tests below are handed to CheckLevel and HidesList as the ids that belong
// on a level.
bool IsPieBlock(DWORD id)
{
    return id == BIO_GetBlockID("pstr");
}

bool IsPieMember(DWORD id)
{
    return IsPieBlock(id) || id == BIO_GetBlockID("SEC ");
}

bool IsSectorBlock(DWORD id)
{
    return id == BIO_GetBlockID("sstr");
}

// The "pie " list the DRIFF stands on, the `number`th: its record and its sectors.
void ReadPie(DRIFF& riff, int number, PIESTRUCT& pie, jvchart::StoredDamage& damage)
{
    if (!chunkio::ChildrenWhole(riff))
        damage.Note(kPiesDamaged);
    const std::string where = "pie " + std::to_string(number);
    jvchart::CheckLevel(riff,
        { where + " (LIST \"pie \")", IsPieMember, { "pstr", "SEC " }, {},
            { { "pstr", sizeof(PIESTRUCT) } } },
        kPiesDamaged, damage);
    DWORD size = 0;
    const chunkio::Found record = jvchart::FindData(riff, "pstr", &size);
    if (record == chunkio::Found::Block) {
        const std::vector<uint8_t> bytes = ReadCurrent(riff, size, sizeof(PIESTRUCT));
        if (!bytes.empty())
            LayOver(pie, bytes.data(), bytes.size());
    }
    // Each find is paired with one ExitFromBlock whatever it returned; the next search needs the
    // stream back on the pie's own level.
    riff.ExitFromBlock();
    const chunkio::Found sectors = chunkio::FindList(riff, "SEC ", &size);
    if (sectors == chunkio::Found::Block) {
        jvchart::CheckLevel(riff,
            { where + "'s sectors (LIST \"SEC \")", IsSectorBlock, {}, {},
                { { "sstr", sizeof(SECTORSTRUCT) } } },
            kPiesDamaged, damage);
        ReadSectors(riff, pie, damage);
    }
    riff.ExitFromBlock();
    // A missing sector list alone is not damage, since Save writes none for a pie without sectors.
    // It counts when HidesList says that a list is hidden on this level, which is tested after
    // leaving the sector level.
    if (record == chunkio::Found::Damaged || sectors == chunkio::Found::Damaged
        || (sectors == chunkio::Found::Missing && jvchart::HidesList(riff, "SEC ", IsPieBlock)))
        damage.Note(kPiesDamaged);
}

bool IsPieListBlock(DWORD id)
{
    return id == BIO_GetBlockID("plst");
}

bool IsPieListMember(DWORD id)
{
    return IsPieListBlock(id) || id == BIO_GetBlockID("pie ");
}

} // namespace

// Makes m_Data usable after stored bytes were copied over it. The list handles and keys among them
// mean nothing in this run, so they are reset before anything follows them.
void PieChart::ResetStoredSettings()
{
    tagDATALIST& data = m_Data;
    data.nCacheKey[0] = -1;
    data.nCacheKey[1] = -1;
    data.hCacheList[0] = 0;
    data.hCacheList[1] = 0;
    data.hSaveList = 0;
    data.hPieList = 0;
    data.hCurPie = 0;
    data.hCurSector = 0;
    data.nListKey = -1;
    ClampRect(data.rcChart);
    ClampRect(data.rcNote);
    data.bTurn45 = Flag(data.bTurn45);
    data.bLinked = Flag(data.bLinked);
    data.bBySeries = Flag(data.bBySeries);
    // Linked wins when both flags are set, so the two modes exclude each other and Open derives a
    // single list key from them.
    data.bComplex = Flag(data.bComplex && !data.bLinked);
    data.nLineStyle = Clamp(data.nLineStyle, 0, 4);
    data.nSectorNumbers = Clamp(data.nSectorNumbers, 0, 64);
    for (tagTEXT& text : data.tExtra)
        SanitiseText(text);
    SanitiseText(data.tTitleDefault);
    SanitiseText(data.tLabelDefault);
    SanitiseText(data.tValueDefault);
}

// The sectors of all pies lie in one array, so i runs on from pie to pie: live pies with 3 and 2
// sectors take entries 0 to 2 and 3 to 4. When the sectors run out, the pies still to come keep
// their own records.
void PieChart::OverlayStored(
    const PIESTRUCT* pies, size_t pieCount, const SECTORSTRUCT* sectors, size_t sectorCount)
{
    size_t j = 0;
    size_t i = 0;
    for (uint32_t handle = m_Data.hPieList; PIESTRUCT* pie = Pie(handle); handle = pie->hNextPie) {
        if (j == pieCount)
            break;
        LayOver(*pie, &pies[j++], sizeof(PIESTRUCT));
        for (uint32_t s = pie->hFirstSector; SECTORSTRUCT* sector = Sector(s); s = sector->hNextSector) {
            if (i == sectorCount)
                return;
            LayOver(*sector, &sectors[i++], sizeof(SECTORSTRUCT));
        }
    }
}

int PieChart::Save(DRIFF& riff, int settingsOnly)
{
    // Brings the lists up to date with the chart's data before they are written.
    Rebuild();
    bool ok = riff.OpenNewBlock("PCHT", kPieListBlock) == 0;
    if (!ok)
        return 0;
    // Handles are cleared in a copy, because the live lists are still walked below.
    tagDATALIST settings = m_Data;
    settings.hCacheList[0] = 0;
    settings.hCacheList[1] = 0;
    settings.hSaveList = 0;
    settings.hPieList = 0;
    settings.hCurPie = 0;
    settings.hCurSector = 0;
    ok = riff.MakeBlock("plst", &settings, sizeof settings) == 0;
    // Without its table a chart keeps its settings only: the pies are made from the table.
    for (uint32_t handle = settingsOnly ? 0 : m_Data.hPieList; ok && Pie(handle);
         handle = Pie(handle)->hNextPie) {
        const PIESTRUCT& pie = *Pie(handle);
        ok = riff.OpenNewBlock("pie ", kPieListBlock) == 0;
        if (!ok)
            break;
        const PIESTRUCT stored = StoredPie(pie);
        ok = riff.MakeBlock("pstr", &stored, sizeof stored) == 0;
        if (ok && pie.hFirstSector) {
            const bool opened = riff.OpenNewBlock("SEC ", kPieListBlock) == 0;
            ok = opened;
            for (uint32_t s = pie.hFirstSector; ok && Sector(s); s = Sector(s)->hNextSector) {
                // Saving also clears the selection in the live sector, not just in the stored
                // copy.
                Sector(s)->bSelected = 0;
                const SECTORSTRUCT sector = StoredSector(*Sector(s));
                ok = riff.MakeBlock("sstr", &sector, sizeof sector) == 0;
            }
            // CloseBlock stands before ok so that it runs even after a failed write. Only a list
            // that was really opened is closed.
            if (opened)
                ok = riff.CloseBlock() == 0 && ok;
        }
        ok = riff.CloseBlock() == 0 && ok;
    }
    ok = riff.CloseBlock() == 0 && ok;
    return ok ? 1 : 0;
}

// Damage is noted and reported through the corruption report; the answer stays 1.
int PieChart::Open(DRIFF& riff)
{
    jvchart::StoredDamage damage;
    DWORD size = 0;
    const chunkio::Found list = chunkio::FindList(riff, "PCHT", &size);
    if (list != chunkio::Found::Block) {
        riff.ExitFromBlock();
        if (list == chunkio::Found::Damaged)
            damage.Note(kPiesDamaged);
        // Without stored pies the pies are the chart's table's, as a save would make them.
        Rebuild();
        return 1;
    }
    if (jvchart::HidesList(riff, "pie ", IsPieListBlock))
        damage.Note(kPiesDamaged);
    jvchart::CheckLevel(riff,
        { "the pie settings (LIST \"PCHT\")", IsPieListMember, { "plst" }, {},
            { { "plst", sizeof(tagDATALIST) } } },
        kPiesDamaged, damage);
    const chunkio::Found settings = jvchart::FindData(riff, "plst", &size);
    // The live lists are dropped before their handles are overwritten.
    PBeginPie();
    jvchart::FreePieList(m_Data.hSaveList);
    PDeleteBMList();
    PDeletePies();
    if (settings == chunkio::Found::Block) {
        const std::vector<uint8_t> bytes = ReadCurrent(riff, size, sizeof(tagDATALIST));
        // A shorter stored record leaves the remaining settings at their live values.
        if (!bytes.empty())
            std::memcpy(&m_Data, bytes.data(), bytes.size());
    } else if (settings == chunkio::Found::Damaged) {
        damage.Note(kPiesDamaged);
    }
    riff.ExitFromBlock();
    // Runs whether or not settings were read, since the lists were freed above and their old
    // handles must not be used again.
    ResetStoredSettings();
    m_nNewListKey = -1;
    // Derived from the limited flags: 2 for complex, 1 for linked, otherwise 0. It has to follow
    // the reset, which sets the key to -1.
    m_Data.nListKey = m_Data.bComplex ? 2 : (m_Data.bLinked ? 1 : 0);
    const int width = std::abs(gdi::Width(m_Data.rcChart));
    const int height = std::abs(gdi::Height(m_Data.rcChart));
    // Builds the list that the stored pies are laid over, in the size of the stored chart area.
    PInstallListPie(width, height, 1);

    { // the walk leaves the list before the find's level is left
        const DWORD pieId = riff.GetBlockID("pie ");
        chunkio::BlockList children(riff);
        uint32_t handle = m_Data.hPieList;
        int number = 0;
        while (children.Next()) {
            PIESTRUCT* pie = Pie(handle);
            if (!chunkio::IsPrintableId(children.Id()))
                damage.Note(kPiesDamaged);
            // As with sectors, a foreign child or a surplus pie is passed over, and number counts
            // just the pies that are read.
            if (!pie || children.Kind() != BIO_LIST || children.Id() != pieId)
                continue;
            ReadPie(riff, ++number, *pie, damage);
            handle = pie->hNextPie;
        }
        if (children.Damaged())
            damage.Note(kPiesDamaged);
    }
    riff.ExitFromBlock();

    // The records read become the save list of a build from the current data.
    m_Data.hSaveList = m_Data.hPieList;
    // The handle is moved, not shared, so the list read belongs to hSaveList alone when the second
    // build fills hPieList.
    m_Data.hPieList = 0;
    PInstallListPie(width, height, 0);
    PDeleteSaveList();
    return 1;
}
