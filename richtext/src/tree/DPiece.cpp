// The piece base: attributes, measurements per view, the context location, and the attribute
// list "PLST" with its block "BAtr". Setting attributes under undo is editing/PieceEdits.cpp.
#include <jvword32/DPiece.h>

#include <jvword32/DContext.h>
#include <jvword32/DPoint.h>

#include "WholeList.h"

#include <chunkio32/ChildReads.h>
#include <chunkio32/DRIFF.h>
#include <classlib/Archive.h>

#include <pravane/kernel/ByteOrder.h>

#include <algorithm>
#include <cstring>

// Sets two measurements side by side on one baseline: widths add up, while ascent and descent each
// take the larger. Height 20 with ascent 15 plus height 18 with ascent 10 gives descent 8, ascent
// 15 and height 23. Descent and leading must be worked out before ascent changes, since both read
// the old value.
DMetrics& DMetrics::operator+=(const DMetrics& other)
{
    const int descent = std::max(height - ascent, other.height - other.ascent);
    width += other.width;
    if (ascent + leading <= other.ascent + other.leading)
        leading = other.leading;
    ascent = std::max(ascent, other.ascent);
    height = descent + ascent;
    return *this;
}

int DStringServer::Find(const char* text) const
{
    for (size_t i = 0; i < m_strings.size(); ++i) {
        if (m_strings[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}

// Stores each text once and returns its index, with null taken as the empty string. New texts go
// at the end, so indices handed out earlier keep their meaning.
int DStringServer::Set(const char* text)
{
    if (!text)
        text = "";
    int index = Find(text);
    if (index >= 0)
        return index;
    m_strings.emplace_back(text);
    return static_cast<int>(m_strings.size() - 1);
}

int DStringServer::Get(int index, char* buffer, int size) const
{
    if (index < 0 || index >= GetCount() || !buffer || size <= 0)
        return 0;
    const std::string& s = m_strings[static_cast<size_t>(index)];
    // One byte is kept for the ending zero: size 4 turns "Arial" into "Ari".
    size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
    return 1;
}

DPiece::DPiece(const DPiece& other)
{
    *this = other;
}

DPiece& DPiece::operator=(const DPiece& other)
{
    // Without this test, self-assignment would clear the very records it is about to copy.
    if (this == &other)
        return *this;
    m_slotMode = other.m_slotMode;
    m_protectionMode = other.m_protectionMode;
    m_insertionLock = other.m_insertionLock;
    m_metrics.clear();
    // Empty slots are copied as empty slots, because a record's index is the id of its view.
    for (const auto& record : other.m_metrics)
        m_metrics.push_back(record ? std::make_unique<DMetrics>(*record) : nullptr);
    m_location.reset(); // a copy belongs to no flow until inserted
    return *this;
}

DPiece::~DPiece() = default;

DPiece* DPiece::Paste(const DPoint*)
{
    return Copy();
}

void DPiece::AttachRelations(const DPoint*, UNDO_MODE, void**) { }
void DPiece::DetachRelations(const DPoint*, UNDO_MODE, void**) { }

// The piece counts as one character. A `to` of -1 means an open end and gives 1 whatever `from`
// is.
int DPiece::GetCharsNumber(int from, int to)
{
    return (to == -1 || from < to) ? 1 : 0;
}

int DPiece::GetStrLength()
{
    return 1;
}

int DPiece::CanInsert(DPiece*)
{
    return 0;
}

int DPiece::CanDelete(DPiece*)
{
    return 1;
}

CAN_CHANGE DPiece::CanChange()
{
    return 0;
}

int DPiece::Properties(UNDO_MODE, void**)
{
    return 0;
}

// Home and End both answer offset 0, and Left and Right refuse to move: the base piece has no
// positions inside it.
int DPiece::Home(int* offset)
{
    *offset = 0;
    return 1;
}

int DPiece::End(int* offset)
{
    *offset = 0;
    return 1;
}

int DPiece::Left(int*)
{
    return 0;
}

int DPiece::Right(int*)
{
    return 0;
}

int DPiece::IsSeparator(int, int)
{
    return 1;
}

int DPiece::NonSeparatorHome(int*, int)
{
    return 1;
}

int DPiece::NonSeparatorEnd(int*, int)
{
    return 1;
}

int DPiece::SeparatorHome(int*, int)
{
    return 1;
}

int DPiece::SeparatorEnd(int*, int)
{
    return 1;
}

int DPiece::GetSpecialWidth(HDC, int, int, DMetrics*)
{
    return 0;
}

DLinkInfo* DPiece::GetLink()
{
    return nullptr;
}

void DPiece::SetLink(DLinkInfo*) { }

int DPiece::DeleteDynamicElement(unsigned long, UNDO_MODE, void**)
{
    return 0;
}

COLORREF DPiece::GetSlotColor()
{
    return 0x808080;
}

int DPiece::UpdateRelations(CMapPtrToPtr*, UNDO_MODE, void**)
{
    return 0;
}

int DPiece::DeleteResource(DResourcePointer*, CUndoAction**)
{
    return 0;
}

int DPiece::GenHTML(DTagStack&)
{
    return 0;
}

int DPiece::ReadHTML()
{
    return 0;
}

int DPiece::Save(DRIFF& riff, int flag)
{
    if (riff.OpenNewBlock("PLST", MMIO_CREATELIST) != 0)
        return 0;
    uint8_t bytes[8];
    kernel::StoreLE<uint32_t>(bytes, static_cast<uint32_t>(m_protectionMode));
    // With the flag set, slot mode 1 is written as 2; the member itself does not change.
    kernel::StoreLE<uint32_t>(bytes + 4, static_cast<uint32_t>(flag && m_slotMode == 1 ? 2 : m_slotMode));
    DWORD made = riff.MakeBlock("BAtr", bytes, sizeof bytes);
    // The list is closed even when writing the block failed, and either failure makes the result
    // 0.
    DWORD closed = riff.CloseBlock();
    return made == 0 && closed == 0;
}

int DPiece::Open(DRIFF& riff)
{
    const int result = richtext::FindStoredList(riff, "PLST") ? OpenPieceList(riff, nullptr) : 0;
    riff.ExitFromBlock();
    return result;
}

// Succeeds only if the children were read as a whole and a "BAtr" block was among them. The
// members are set during the reading, so they may have changed even when 0 is returned.
int DPiece::OpenPieceList(DRIFF& riff, std::vector<DWORD>* passedOver)
{
    int result = 0;
    const bool whole = chunkio::ReadChildren(riff,
        { { "BAtr", chunkio::Form::Plain, chunkio::Stored::Always,
            [&](DRIFF& block, DWORD) {
                // A shorter block fills the values' start, the rest zero; a longer one is left.
                uint8_t bytes[8] = {};
                if (block.ReadBlock(bytes, sizeof bytes) == 0) {
                    m_protectionMode = static_cast<int32_t>(kernel::LoadLE<uint32_t>(bytes));
                    m_slotMode = static_cast<int32_t>(kernel::LoadLE<uint32_t>(bytes + 4));
                    result = 1;
                }
                return true;
            } } },
        passedOver);
    return whole ? result : 0;
}

void DPiece::StoreToMemory(CArchive& ar)
{
    ar << m_protectionMode << m_slotMode;
}

// Reads the two values in the order StoreToMemory writes them; the two methods must change
// together.
void DPiece::RestoreFromMemory(CArchive& ar)
{
    int protection = 0;
    int slot = 0;
    ar >> protection >> slot;
    m_protectionMode = protection;
    m_slotMode = slot;
}

DWord* DPiece::GetWord() const
{
    return m_location ? m_location->GetWord() : nullptr;
}

// Each view has its own slot, indexed by the current processor id. Null means either that the
// holder is too short or that the slot is empty, and callers treat both as not measured.
DMetrics* DPiece::GetMetrics()
{
    size_t id = static_cast<size_t>(GetCurrentProcessorID());
    return id < m_metrics.size() ? m_metrics[id].get() : nullptr;
}

const DMetrics* DPiece::GetMetricsOf(int id) const
{
    return id >= 0 && static_cast<size_t>(id) < m_metrics.size() ? m_metrics[static_cast<size_t>(id)].get()
                                                                 : nullptr;
}

// Stores a copy, so the caller keeps its own record; null empties the slot. The holder grows as
// needed.
void DPiece::SetMetrics(DMetrics* metrics)
{
    size_t id = static_cast<size_t>(GetCurrentProcessorID());
    if (m_metrics.size() <= id)
        m_metrics.resize(id + 1);
    m_metrics[id] = metrics ? std::make_unique<DMetrics>(*metrics) : nullptr;
}

void DPiece::GrowMetricsHolder(int views)
{
    if (views > 0 && m_metrics.size() < static_cast<size_t>(views))
        m_metrics.resize(static_cast<size_t>(views));
}

// Unlike GrowMetricsHolder, this drops all records and leaves exactly `views` empty slots; a
// negative count gives none.
void DPiece::FitMetricsHolder(int views)
{
    m_metrics.clear();
    m_metrics.resize(static_cast<size_t>(std::max(views, 0)));
}

void DPiece::AttachMetrics(int id)
{
    GrowMetricsHolder(id + 1);
}

void DPiece::DetachMetrics(int id)
{
    // Erasing moves later slots down by one: after view 1 goes, the record of view 2 is at index
    // 1. Ids of later views must move down with it.
    if (id >= 0 && static_cast<size_t>(id) < m_metrics.size())
        m_metrics.erase(m_metrics.begin() + id);
}

void DPiece::ResetMetrics()
{
    size_t id = static_cast<size_t>(GetCurrentProcessorID());
    if (m_metrics.size() <= id)
        m_metrics.resize(id + 1);
    m_metrics[id].reset();
}

void DPiece::ResetAllMetrics()
{
    for (auto& record : m_metrics)
        record.reset();
}

void DPiece::CalcMetrics(HDC dc, int a, int b)
{
    if (!dc) {
        ResetMetrics();
        return;
    }
    DMetrics* record = GetMetrics();
    if (!record) {
        // An empty record is stored first so the measuring call has a place to write. It must be
        // fetched again, because SetMetrics keeps a copy and not this local.
        DMetrics empty;
        SetMetrics(&empty);
        record = GetMetrics();
    }
    SetMetrics(dc, a, b, record);
}

void DPiece::GetMetrics(WP_METRICS_MODE mode, HDC dc, int a, int b, DMetrics* out)
{
    const bool isBox = GetType() & PIECE_BOX;
    DMetrics* cache = GetMetrics();
    bool measured = false;
    switch (mode) {
    case WP_METRICS_LAZY:
        // A box is measured anew on each lazy call with a device context; other pieces only while
        // their slot is empty.
        if (dc && (isBox || !cache)) {
            CalcMetrics(dc, a, b);
            cache = GetMetrics();
            measured = true;
        } else if (!dc && (isBox || !cache)) {
            if (!cache)
                ResetMetrics();
            *out = DMetrics {};
            return;
        }
        *out = cache ? *cache : DMetrics {};
        break;
    // Measures straight into `out` and leaves the view's record alone.
    case WP_METRICS_DIRECT:
        *out = DMetrics {};
        if (dc) {
            SetMetrics(dc, a, b, out);
            measured = true;
        }
        break;
    case WP_METRICS_REFRESH:
        if (!dc) {
            ResetMetrics();
            *out = DMetrics {};
            return;
        }
        CalcMetrics(dc, a, b);
        *out = *GetMetrics();
        measured = true;
        break;
    default:
        *out = cache ? *cache : DMetrics {};
        return;
    }
    // The special width goes into `out` alone, after a fresh measurement, so the stored record
    // keeps the plain values.
    if (measured && isBox)
        GetSpecialWidth(dc, a, b, out);
}

int DPiece::GetWidth(WP_METRICS_MODE mode, HDC dc, int a, int b, int from, int to)
{
    if (from == 0 && to == 0)
        return 0;
    if (GetType() & PIECE_BOX) {
        DMetrics special;
        if (GetSpecialWidth(dc, a, b, &special))
            return special.width;
    }
    // Below 0xC0 in the low type byte, a stored width is returned at once, whatever the mode, even
    // for a refresh. Other types go on to GetMetrics and need a device context.
    if ((GetType() & 0xFF) < 0xC0) {
        if (const DMetrics* cache = GetMetrics())
            return cache->width;
    }
    if (!dc)
        return 0;
    DMetrics measured;
    GetMetrics(mode, dc, a, b, &measured);
    return measured.width;
}

void DPiece::SetContextLocation(const DPoint& p)
{
    m_location = std::make_unique<DPoint>(p);
}

void DPiece::ClearContextLocation()
{
    m_location.reset();
}

// Tries the cheap answers first: the stored location, then the caller's point. Only if neither
// stands on this piece does it search the tree. A piece without a stored location gives 0 even
// when p stands on it.
int DPiece::GetContextLocation(DPoint& p)
{
    if (!m_location)
        return 0;
    if (m_location->GetPiece() == this) {
        p = *m_location;
        return 1;
    }
    if (p.GetPiece() == this) {
        SetContextLocation(p);
        return 1;
    }
    if (!p.GetContext())
        p = *m_location; // search from where the piece last was
    DPoint back = p;
    DPoint ahead = p;
    bool backOpen = true;
    bool aheadOpen = true;
    // Steps one piece back and one ahead in turn, so a piece that moved a little is found soon.
    // Each side stops at its own end, and the search fails only when both have.
    while (backOpen || aheadOpen) {
        if (backOpen) {
            backOpen = back.PrevPieceEnd(1) != 0;
            if (backOpen && back.GetPiece() == this) {
                // The backward walk arrives at a piece's end, so the offset is set to the start,
                // where the forward walk would land.
                back.SetOffset(0);
                p = back;
                SetContextLocation(p);
                return 1;
            }
        }
        if (aheadOpen) {
            aheadOpen = ahead.NextPieceHome(1) != 0;
            if (aheadOpen && ahead.GetPiece() == this) {
                p = ahead;
                SetContextLocation(p);
                return 1;
            }
        }
    }
    // On failure the stored location stays, but p may now hold it if it came in without a context.
    return 0;
}
