// Boxes: alignment and level, logical size and the measurements that follow from it, what a
// container accepts, and the box's group "NLST" with its blocks "Algn" and "Levl". The frame
// of a selected box and what a box asks of its view are view/BoxTracking.cpp.
#include <jvword32/DBox.h>

#include "WholeList.h"

#include <chunkio32/ChildReads.h>
#include <chunkio32/DRIFF.h>

#include <pravane/kernel/ByteOrder.h>

#include <algorithm>

namespace {

constexpr BOX_ALIGN kKnownAligns[] = { 17, 33, 18, 34, 66, 130, 258, 514, 1026, 20, 36, 68 };

DWORD WriteInt32(DRIFF& riff, const char* name, int value)
{
    uint8_t bytes[4];
    kernel::StoreLE<uint32_t>(bytes, static_cast<uint32_t>(value));
    return riff.MakeBlock(name, bytes, sizeof bytes);
}

} // namespace

bool DBox::IsKnownAlign(BOX_ALIGN align)
{
    return std::find(std::begin(kKnownAligns), std::end(kKnownAligns), align) != std::end(kKnownAligns);
}

DBox::DBox(int recalcSize, DWord* flow)
    : DPiece(flow)
    , m_recalcSize(recalcSize)
{
}

DBox::DBox(const DBox& other)
    : DPiece(other)
{
    *this = other;
}

DBox& DBox::operator=(const DBox& other)
{
    if (this == &other)
        return *this;
    DPiece::operator=(other);
    m_recalcSize = other.m_recalcSize;
    m_location = other.m_location;
    m_indent = other.m_indent;
    std::copy(std::begin(other.m_host), std::end(other.m_host), m_host);
    m_align = other.m_align;
    m_level = other.m_level;
    m_offsetSet = 0;
    return *this;
}

DBox::~DBox() = default;

int DBox::CanInsert(DPiece* piece)
{
    if (GetInsertionLock() || m_level == 0)
        return 0;
    const int type = piece->GetType();
    if ((type & PIECE_TEXT) || IsPieceKind(type, PIECE_LINE_BREAK))
        return 0;
    return !(type & PIECE_BOX) || static_cast<DBox*>(piece)->GetLevel() != 0;
}

void* DBox::GetAttr()
{
    return nullptr;
}

void DBox::FreeAttr(void*) { }

void DBox::SetAttr(void*, UNDO_MODE, void**) { }

BOX_ALIGN DBox::GetAlign(int raw)
{
    return (raw || m_align != kUnset) ? m_align : kInlineBaseline;
}

int DBox::Edit()
{
    if (CanChange() & 2)
        return 0;
    return Properties(UNDO_ACTION, nullptr);
}

int DBox::InplaceEdit()
{
    return (CanChange() & 4) ? 0 : Edit();
}

int DBox::ReplaceSlot()
{
    return IsSlot() == 2;
}

UINT DBox::CanTrackRect()
{
    return 1;
}

void DBox::SetLeftRight(int, int) { }
void DBox::GetLeftRight(int*, int*) { }

void DBox::SetLevel(BOX_LEVEL level)
{
    if (level < 0 || level > 16)
        return;
    m_level = level;
    if ((level == 1 || level == 6) && !(m_align & 0x4 && m_align != kUnset))
        m_align = kUnset;
}

void DBox::SetAlign(BOX_ALIGN align)
{
    if (align == kUnset) {
        m_align = align;
    } else if (IsKnownAlign(align)) {
        m_align = align;
        m_level = 0;
    }
}

void DBox::SetOffset(int ascent)
{
    DMetrics* metrics = DPiece::GetMetrics();
    if (!metrics) {
        DMetrics empty;
        DPiece::SetMetrics(&empty);
        metrics = DPiece::GetMetrics();
    }
    metrics->ascent = ascent;
    m_offsetSet = 1;
}

SIZE DBox::GetLogSize()
{
    const DMetrics* metrics = DPiece::GetMetrics();
    return metrics ? SIZE { metrics->ownWidth, metrics->ownHeight } : SIZE { 0, 0 };
}

void DBox::InitMetrics(SIZE size, DMetrics* metrics)
{
    metrics->width = size.cx;
    metrics->height = size.cy;
    if (!m_offsetSet)
        metrics->ascent = size.cy;
    metrics->leading = 0;
    metrics->ownWidth = size.cx;
    metrics->ownHeight = size.cy;
    if (GetAlign(0) & 0x4)
        metrics->ascent = metrics->height;
}

void DBox::SetMetrics(HDC dc, int a, int b, DMetrics* metrics)
{
    SIZE size { metrics->ownWidth, metrics->ownHeight };
    if (size.cx == 0 || size.cy == 0 || m_recalcSize)
        CalcLogSize(dc, a, b, &size);
    InitMetrics(size, metrics);
}

unsigned DBox::Resize(SIZE size)
{
    if (!GetWord()) {
        ResetMetrics();
        return 0x80000000u;
    }
    DMetrics* metrics = DPiece::GetMetrics();
    if (!metrics) {
        DMetrics empty;
        DPiece::SetMetrics(&empty);
        metrics = DPiece::GetMetrics();
    }
    const SIZE old { metrics->ownWidth, metrics->ownHeight };
    InitMetrics(size, metrics);
    unsigned flags = 0x1000004u;
    if (old.cx != size.cx)
        flags |= 0x1000u;
    if (old.cy != size.cy)
        flags |= 0x2000u;
    return flags;
}

void DBox::SetLogSize(SIZE size, int redrawAll, int allViews)
{
    SetLogSize(size.cx, size.cy, redrawAll, allViews);
}

int DBox::Save(DRIFF& riff, int flag)
{
    if (riff.OpenNewBlock("NLST", MMIO_CREATELIST) != 0)
        return 0;
    int ok = DPiece::Save(riff, flag);
    if (ok)
        ok = WriteInt32(riff, "Algn", m_align) == 0;
    if (ok)
        ok = WriteInt32(riff, "Levl", m_level) == 0;
    if (riff.CloseBlock() != 0)
        ok = 0;
    return ok;
}

int DBox::Open(DRIFF& riff)
{
    const int result = richtext::FindStoredList(riff, "NLST") ? OpenBoxList(riff, nullptr) : 0;
    riff.ExitFromBlock();
    return result;
}

int DBox::OpenBoxList(DRIFF& riff, std::vector<DWORD>* passedOver)
{
    using chunkio::Form;
    using chunkio::Stored;
    int pieceRead = 0;
    const bool whole = chunkio::ReadChildren(riff,
        { { "PLST", Form::List, Stored::Always,
              [&](DRIFF& list, DWORD) {
                  pieceRead = OpenPieceList(list, passedOver);
                  return true;
              } },
            { "Algn", Form::Plain, Stored::Always,
                [&](DRIFF& block, DWORD size) {
                    if (int value = 0; chunkio::ReadInts(block, size, &value, 1))
                        SetAlign(value);
                    return true;
                } },
            { "Levl", Form::Plain, Stored::Always,
                [&](DRIFF& block, DWORD size) {
                    if (int value = 0; chunkio::ReadInts(block, size, &value, 1))
                        SetLevel(value);
                    return true;
                } } },
        passedOver);
    return whole && pieceRead;
}

DBlockBox::DBlockBox()
    : DBox(0, nullptr)
{
    SetLevel(1);
}

DPiece* DBlockBox::Copy() const
{
    return new DBlockBox(*this);
}

void DBlockBox::Draw(DPaint*, int, int)
{
    // The outline shown with breaks is drawn once boxes have laid-out rectangles.
}

int DBlockBox::GetType() const
{
    return PIECE_BOX;
}

int DBlockBox::CanInsert(DPiece*)
{
    return GetInsertionLock() ? 0 : 1;
}

void DBlockBox::CalcLogSize(HDC, int, int, SIZE*) { }

void DBlockBox::SetMetrics(HDC, int, int, DMetrics* metrics)
{
    *metrics = DMetrics {};
}
