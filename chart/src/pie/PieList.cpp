// The pie engine's lists: blocks behind 32-bit handle fields, the two cursors, list lifetimes,
// deep copies, and the layout families with their two parked lists.
#include <jvchart/PieChart.h>

#include "PieInternals.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/GlobalBlocks.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

namespace jvchart {

// Widens through an unsigned type, so the upper bits are zero and no sign is carried in. The way
// there and back yields the same handle as long as its value fits in 32 bits.
HGLOBAL HandleToBlock(uint32_t handle)
{
    return reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(handle));
}

uint32_t BlockToHandle(HGLOBAL block)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block));
}

// The layer's blocks never move, so a record's address stays good while its block lives: each
// access finds the block once and leaves no lock count standing.
void* BlockAddress(uint32_t handle, size_t size)
{
    // The null result is also what ends the list walks: a last record's link is 0.
    if (!handle)
        return nullptr;
    const std::span<std::byte> bytes = kernel::GlobalBlockBytes(HandleToBlock(handle));
    return bytes.size() >= size ? bytes.data() : nullptr;
}

// Zero filling matters to the callers: a new record has no texts, bitmap or successor, so it forms
// a proper list end as soon as it is linked.
uint32_t NewBlock(size_t size)
{
    return BlockToHandle(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
}

// Clears the caller's field along with the block, so a second call on the same field does nothing.
void FreeHandle(uint32_t& handle)
{
    if (handle)
        GlobalFree(HandleToBlock(handle));
    handle = 0;
}

const char* TextOf(uint32_t handle)
{
    if (!handle)
        return nullptr;
    const std::span<std::byte> bytes = kernel::GlobalBlockBytes(HandleToBlock(handle));
    // The terminator is looked for within the block's own size, so string functions used on the
    // result stop inside the block.
    return !bytes.empty() && std::memchr(bytes.data(), '\0', bytes.size())
        ? reinterpret_cast<const char*>(bytes.data())
        : nullptr;
}

namespace {

void FreeTexts(tagTEXT& text)
{
    FreeHandle(text.hText);
}

} // namespace

// Frees the sectors and their texts and leaves the pie itself. The sector cursor isn't reset here;
// callers with a cursor on this pie have to do that, as PDeleteSectors does.
void FreeSectorsOf(PIESTRUCT& pie)
{
    uint32_t handle = pie.hFirstSector;
    while (SECTORSTRUCT* sector = PieChart::Sector(handle)) {
        // The link must be read before the block holding it is freed.
        const uint32_t next = sector->hNextSector;
        FreeTexts(sector->tValue);
        FreeTexts(sector->tLabel);
        FreeHandle(handle);
        handle = next;
    }
    pie.hFirstSector = 0;
}

namespace {

// Frees one pie with all it owns and clears the handle passed. The link to the next pie is lost
// with the block, so list walks have to read it first.
void FreePie(uint32_t& handle)
{
    if (PIESTRUCT* pie = PieChart::Pie(handle)) {
        FreeSectorsOf(*pie);
        FreeTexts(pie->tTitle);
        // The preview is a GDI object and not a memory block, so it goes through DeleteObject.
        if (pie->hBitmap)
            DeleteObject(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(pie->hBitmap)));
        pie->hBitmap = 0;
    }
    FreeHandle(handle);
}

// For records just copied as a whole: their handles still name the source's blocks, and freeing
// both lists would free those twice. The copy starts without texts, sectors or preview; with
// hBitmap 0, PieDrawMem draws a new one whatever bState says.
void ClearOwnedHandles(PIESTRUCT& pie)
{
    pie.tTitle.hText = 0;
    pie.hBitmap = 0;
    pie.hFirstSector = 0;
    pie.hNextPie = 0;
}

void ClearOwnedHandles(SECTORSTRUCT& sector)
{
    sector.tValue.hText = 0;
    sector.tLabel.hText = 0;
    sector.hNextSector = 0;
}

// Appends copies of `list`'s pies behind `tail` (the last pie of the target list, or 0 with
// `head` receiving the first). False when memory ran out; what was made stays linked.
bool AppendCopies(uint32_t list, uint32_t& head, uint32_t tail)
{
    for (const PIESTRUCT* from = PieChart::Pie(list); from; from = PieChart::Pie(from->hNextPie)) {
        const uint32_t copy = NewBlock(sizeof(PIESTRUCT));
        PIESTRUCT* pie = PieChart::Pie(copy);
        if (!pie)
            return false;
        *pie = *from;
        ClearOwnedHandles(*pie);
        // The copy is linked before its sectors are made, so a failure further down leaves it
        // within reach of FreePieList.
        if (PIESTRUCT* last = PieChart::Pie(tail))
            last->hNextPie = copy;
        else
            head = copy;
        tail = copy;
        uint32_t lastSector = 0;
        for (const SECTORSTRUCT* s = PieChart::Sector(from->hFirstSector); s;
             s = PieChart::Sector(s->hNextSector)) {
            const uint32_t sectorCopy = NewBlock(sizeof(SECTORSTRUCT));
            SECTORSTRUCT* sector = PieChart::Sector(sectorCopy);
            if (!sector)
                return false;
            *sector = *s;
            ClearOwnedHandles(*sector);
            if (SECTORSTRUCT* previous = PieChart::Sector(lastSector))
                previous->hNextSector = sectorCopy;
            else
                pie->hFirstSector = sectorCopy;
            lastSector = sectorCopy;
        }
    }
    return true;
}

} // namespace

void FreePieList(uint32_t& list)
{
    uint32_t handle = list;
    while (PIESTRUCT* pie = PieChart::Pie(handle)) {
        // FreePie clears the handle it is given, so it gets a copy while the walk goes on with the
        // next one.
        uint32_t current = handle;
        handle = pie->hNextPie;
        FreePie(current);
    }
    list = 0;
}

} // namespace jvchart

using jvchart::FreeHandle;
using jvchart::NewBlock;

// Resolves a handle for one access; null for 0 and for blocks too small for the record. Just the
// size is checked, so the caller has to know that the handle names a pie.
PIESTRUCT* PieChart::Pie(uint32_t handle)
{
    return static_cast<PIESTRUCT*>(jvchart::BlockAddress(handle, sizeof(PIESTRUCT)));
}

SECTORSTRUCT* PieChart::Sector(uint32_t handle)
{
    return static_cast<SECTORSTRUCT*>(jvchart::BlockAddress(handle, sizeof(SECTORSTRUCT)));
}

PieChart::PieChart()
    : m_Data {}
    , m_nNewListKey(-1)
    , m_bHatch(0)
    , m_bOutput(0)
    , m_bFresh(0)
    , m_nArcStep(1)
    , m_nDepthCategory(0)
    , m_nPercentSum(0)
    , m_dPercentCarry(0.0)
    , m_SeenNumbers(0)
    , m_bOutOfMemory(0)
    , m_szLabel {}
{
    m_Data.nListKey = 0;
    m_Data.rcChart = { 0, 0, 200, 200 };
    // A key of -1 marks a parking slot as empty; family keys count from 0.
    m_Data.nCacheKey[0] = -1;
    m_Data.nCacheKey[1] = -1;
    PInitChart(200, 200);
    PInstallListPie(200, 200, 1);
    // Subtype 3 belongs to list key 0 set above, so a first Rebuild with grtp 3 sees no change of
    // subtype.
    m_pSettings->nPieLayout = 3;
}

PieChart::~PieChart()
{
    FreeEverything();
}

// Resets the cursors first, as they may name blocks about to be freed, then releases the current,
// save and parked lists. Lists and keys are left fit for reuse, which the assignment depends on.
void PieChart::FreeEverything()
{
    PBeginPie();
    jvchart::FreePieList(m_Data.hSaveList);
    PDeleteBMList();
    PDeletePies();
}

PieChart& PieChart::operator=(const PieChart& other)
{
    // Assigning to itself would otherwise free the very lists that are to be copied.
    if (this == &other)
        return *this;
    FreeEverything();
    ChartEngine::operator=(other);
    m_Data = other.m_Data;
    // The line above copied the other chart's handles. They are cleared before anything else
    // happens, so that each chart owns and frees its own blocks.
    m_Data.hCurPie = 0;
    m_Data.hCurSector = 0;
    m_Data.hPieList = 0;
    m_Data.hSaveList = 0;
    m_Data.hCacheList[0] = 0;
    m_Data.hCacheList[1] = 0;
    m_nNewListKey = other.m_nNewListKey;
    m_bHatch = other.m_bHatch;
    m_nArcStep = other.m_nArcStep;
    // A list that cannot be copied is left out: the next drawing rebuilds the current one.
    CopyPieHandle(m_Data.hPieList, other.m_Data.hPieList);
    CopyPieHandle(m_Data.hSaveList, other.m_Data.hSaveList);
    // A slot whose list couldn't be copied is marked empty, so PDestroyPie won't take it for a
    // parked family. Copying an empty list counts as success and keeps the key.
    for (int slot = 0; slot < 2; ++slot)
        if (!CopyPieHandle(m_Data.hCacheList[slot], other.m_Data.hCacheList[slot]))
            m_Data.nCacheKey[slot] = -1;
    return *this;
}

void PieChart::PBeginSector()
{
    m_Data.hCurSector = 0;
}

// Cursor 0 stands before the first record, so the next PSelectPie yields the first pie. The sector
// cursor depends on the pie and is reset with it.
void PieChart::PBeginPie()
{
    PBeginSector();
    m_Data.hCurPie = 0;
}

PIESTRUCT* PieChart::PGetPie() const
{
    return Pie(m_Data.hCurPie);
}

// Steps to the next pie and puts the sector cursor before its first sector. After the last pie it
// returns null with the cursor at 0, so a further call starts over from the first.
PIESTRUCT* PieChart::PSelectPie()
{
    PBeginSector();
    const PIESTRUCT* current = Pie(m_Data.hCurPie);
    // A cursor that is set but no longer resolves to a pie goes to 0 and ends the walk, instead of
    // starting again at the head.
    m_Data.hCurPie = current ? current->hNextPie : (m_Data.hCurPie ? 0 : m_Data.hPieList);
    return Pie(m_Data.hCurPie);
}

SECTORSTRUCT* PieChart::PGetSector() const
{
    return Sector(m_Data.hCurSector);
}

// Works like PSelectPie within the current pie, so a pie has to be selected first; without one the
// result is null.
SECTORSTRUCT* PieChart::PSelectSector()
{
    const PIESTRUCT* pie = PGetPie();
    if (!pie) {
        m_Data.hCurSector = 0;
        return nullptr;
    }
    const SECTORSTRUCT* current = Sector(m_Data.hCurSector);
    m_Data.hCurSector = current ? current->hNextSector : (m_Data.hCurSector ? 0 : pie->hFirstSector);
    return Sector(m_Data.hCurSector);
}

// Steps around in a circle: a step past the end leaves the cursor at 0, and the second call then
// gives the first sector. Null means the pie has no sectors.
SECTORSTRUCT* PieChart::PNextSector()
{
    if (SECTORSTRUCT* sector = PSelectSector())
        return sector;
    return PSelectSector();
}

// Appends an empty pie to the current list and returns its handle, or 0 without memory. The cursor
// stays where it is, so the caller has to select the new pie before adding sectors.
uint32_t PieChart::PCreatePie()
{
    const uint32_t handle = NewBlock(sizeof(PIESTRUCT));
    if (!handle)
        return 0;
    PIESTRUCT* last = Pie(m_Data.hPieList);
    while (last && last->hNextPie)
        last = Pie(last->hNextPie);
    if (last)
        last->hNextPie = handle;
    else
        m_Data.hPieList = handle;
    return handle;
}

uint32_t PieChart::PCreateSector()
{
    PIESTRUCT* pie = PGetPie();
    if (!pie)
        return 0;
    const uint32_t handle = NewBlock(sizeof(SECTORSTRUCT));
    if (!handle)
        return 0;
    // The sector cursor is on the last sector while a pie is being built.
    SECTORSTRUCT* last = Sector(m_Data.hCurSector);
    // The cursor saves walking the list for each new sector. If it is unset or on a sector with a
    // successor, the end is looked up from the start, since linking there would cut off the rest.
    if (!last || last->hNextSector) {
        last = Sector(pie->hFirstSector);
        while (last && last->hNextSector)
            last = Sector(last->hNextSector);
    }
    if (last)
        last->hNextSector = handle;
    else
        pie->hFirstSector = handle;
    return handle;
}

// The block is one byte longer than the text and zero-filled, which supplies the terminator that
// memcpy leaves out. A null pointer gives 0, an empty text a block of one byte.
uint32_t PieChart::PCreateText(const char* text)
{
    if (!text)
        return 0;
    const size_t length = std::strlen(text);
    const uint32_t handle = NewBlock(length + 1);
    if (char* copy = static_cast<char*>(jvchart::BlockAddress(handle, length + 1)))
        std::memcpy(copy, text, length);
    return handle;
}

void PieChart::FreeList(uint32_t& list)
{
    PBeginPie();
    jvchart::FreePieList(list);
}

void PieChart::PDeletePies()
{
    FreeList(m_Data.hPieList);
}

void PieChart::PDeleteSectors()
{
    if (PIESTRUCT* pie = PGetPie())
        jvchart::FreeSectorsOf(*pie);
    PBeginSector();
}

void PieChart::PDeleteSaveList()
{
    const uint32_t current = m_Data.hCurPie;
    jvchart::FreePieList(m_Data.hSaveList);
    m_Data.hCurPie = current;
}

void PieChart::PDeleteBMList()
{
    for (int slot = 0; slot < 2; ++slot) {
        jvchart::FreePieList(m_Data.hCacheList[slot]);
        m_Data.nCacheKey[slot] = -1;
    }
}

// Empties the current list before a rebuild and leaves a list of the wanted family, if there is
// one, as the save list. Example: going from family 0 to 1 with free slots parks list 0 in slot 1;
// going back makes it the save list and parks list 1 in its place.
void PieChart::PDestroyPie()
{
    PBeginPie();
    tagDATALIST& data = m_Data;
    jvchart::FreePieList(data.hSaveList);
    // No change of family is pending, so the current list itself becomes the save list.
    if (m_nNewListKey == -1) {
        data.hSaveList = std::exchange(data.hPieList, 0);
        return;
    }
    // The later slot holding the family asked for gives its list as the save list.
    int slot = data.nCacheKey[1] == m_nNewListKey ? 1 : (data.nCacheKey[0] == m_nNewListKey ? 0 : -1);
    if (slot >= 0) {
        data.hSaveList = std::exchange(data.hCacheList[slot], 0);
        data.nCacheKey[slot] = -1;
    } else {
        // The wanted family isn't parked, so a free slot is looked for, the later one first.
        slot = data.nCacheKey[1] == -1 ? 1 : (data.nCacheKey[0] == -1 ? 0 : -1);
    }
    if (slot < 0) {
        // Both slots hold other families: the older parked list goes, the later moves up.
        jvchart::FreePieList(data.hCacheList[0]);
        data.hCacheList[0] = std::exchange(data.hCacheList[1], 0);
        data.nCacheKey[0] = data.nCacheKey[1];
        slot = 1;
    }
    jvchart::FreePieList(data.hCacheList[slot]);
    data.nCacheKey[slot] = -1;
    // Just a list with a valid family key is parked; any other is freed. Either way hPieList is 0
    // afterwards.
    if (data.nListKey >= 0 && data.hPieList) {
        data.hCacheList[slot] = std::exchange(data.hPieList, 0);
        data.nCacheKey[slot] = data.nListKey;
    } else {
        jvchart::FreePieList(data.hPieList);
    }
    // Takes over the requested key and clears the request, so the next rebuild without a subtype
    // change takes the short way above.
    data.nListKey = std::exchange(m_nNewListKey, -1);
}

int PieChart::Rebuild()
{
    CHARTSETTINGS& settings = *m_pSettings;
    if (settings.grtp != settings.nPieLayout) {
        // Has to come before nPieLayout is updated, which it reads as the previous subtype, and
        // before PDestroyPie, which acts on the key it sets.
        PSwitchSubtype(settings.grtp);
        settings.nPieLayout = settings.grtp;
    }
    PDestroyPie();
    const RECT& area = m_Data.rcChart;
    // The chart area may have its edges reversed, while the layouts want positive sizes.
    const int built = PInstallListPie(std::abs(gdi::Width(area)), std::abs(gdi::Height(area)), 0);
    // The save list has to live through the building and is dropped right after it.
    PDeleteSaveList();
    return built;
}

void PieChart::PSwitchSubtype(int grtp)
{
    tagDATALIST& data = m_Data;
    const int previous = m_pSettings->nPieLayout;
    switch (grtp) {
    case 1:
    case 2:
        // Subtypes 1 and 2 share list family 1 and differ in bTurn45 alone, so changing between
        // them requests no other list.
        if (!(grtp == 1 && previous == 2) && !(grtp == 2 && previous == 1)) {
            data.bLinked = 1;
            data.bComplex = 0;
            m_nNewListKey = 1;
        }
        data.bTurn45 = grtp == 1 ? 1 : 0;
        break;
    case 3:
        data.bLinked = 0;
        data.bComplex = 0;
        data.bTurn45 = 0;
        m_nNewListKey = 0;
        break;
    case 4:
        data.bLinked = 0;
        data.bComplex = 1;
        data.bTurn45 = 0;
        m_nNewListKey = 2;
        break;
    // An unknown subtype leaves flags and requested key as they are.
    default:
        return;
    }
    // The list in use is already of this family, so the request is withdrawn and nothing gets
    // parked.
    if (m_nNewListKey == data.nListKey)
        m_nNewListKey = -1;
}

// Copies a whole list into `out`, all or nothing: on failure the part made is freed and `out` is
// 0. An empty list is a success.
int PieChart::CopyPieHandle(uint32_t& out, uint32_t list)
{
    out = 0;
    if (!list)
        return 1;
    if (jvchart::AppendCopies(list, out, 0))
        return 1;
    jvchart::FreePieList(out);
    return 0;
}

// Appends copies behind the current list's last pie, or starts the list if it is empty. Unlike the
// overload above, a failure leaves the pies already appended in place.
int PieChart::CopyPieHandle(void*, PieChart* other, uint32_t list)
{
    if (!other)
        return 0;
    uint32_t tail = m_Data.hPieList;
    while (const PIESTRUCT* pie = Pie(tail)) {
        if (!pie->hNextPie)
            break;
        tail = pie->hNextPie;
    }
    return jvchart::AppendCopies(list, m_Data.hPieList, tail) ? 1 : 0;
}
