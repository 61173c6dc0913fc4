// Word objects: cells attached to the views of the flow around the object, their hit tests,
// the border sizes, the resize a cell asks for, and the object's attribute block "WAtr".
#include <jvword32/DWordObject.h>

#include "EdgeTolerance.h"
#include "PaintContext.h"
#include "WholeList.h"

#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/DWord.h>
#include <jvword32/TextHelpers.h>

#include <chunkio32/DRIFF.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ByteOrder.h>
#include <win32/Strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

int DWordObject::nSelEps = 0;
int DWordObject::bEraseBkg = 0;

DWordObject* DWordObject::FromPiece(DPiece* piece)
{
    return piece && IsPieceKind(piece->GetType(), PIECE_WORD_OBJECT) ? dynamic_cast<DWordObject*>(piece)
                                                                     : nullptr;
}

DWordObject::DWordObject(DWord* flow)
    : DBox(0, flow)
{
    SetAlign(kUnset);
}

DWordObject::DWordObject(const DWordObject& other)
    : DBox(other)
    , m_nBorder(other.m_nBorder)
    , m_nCellPadding(other.m_nCellPadding)
    , m_nCellSpacing(other.m_nCellSpacing)
{
}

DWordObject& DWordObject::operator=(const DWordObject& other)
{
    if (this == &other)
        return *this;
    DBox::operator=(other);
    m_nBorder = other.m_nBorder;
    m_nCellPadding = other.m_nCellPadding;
    m_nCellSpacing = other.m_nCellSpacing;
    delete m_pIterator;
    m_pIterator = nullptr;
    return *this;
}

DWordObject::~DWordObject()
{
    delete m_pIterator;
}

void DWordObject::ForEachCell(const std::function<bool(DWord* cell, DWordObjectIterator& walk)>& each)
{
    std::unique_ptr<DWordObjectIterator> walk(CreateIterator());
    walk->RestartState();
    int more = 0;
    for (DWord* cell = walk->GetCurrent(&more); more && cell; cell = walk->GetRight(&more)) {
        if (each(cell, *walk))
            return;
    }
}

DWordObjectIterator* DWordObject::CreateIterator()
{
    return new DWordObjectIterator(this);
}

int DWordObject::CheckVertical(DWord*)
{
    return 0;
}
void DWordObject::ShowResizing(POINT, SELECT) { }
void DWordObject::ShowSpaning(POINT, SELECT) { }
void DWordObject::ChangeSizes(DWord*, SIZE, POINT, SELECT, int, UNDO_MODE, void**) { }
void DWordObject::ChangeSpans(DWord*, SIZE, POINT, SELECT, UNDO_MODE, void**) { }
int DWordObject::SetWordObjectRects(RECT, RECT*, int)
{
    return 0;
}

DWord* DWordObject::CreateCell(int attach)
{
    DWord* flow = GetWord();
    if (!flow)
        return nullptr;
    DWord* cell = flow->NewWord();
    if (!cell)
        return nullptr;
    cell->SetPosition(POINT { 0, 0 }, GetHostValue(3) ? 1 : 0);
    cell->SetBorderType(BORDER_DOTTED);
    if (attach)
        AttachCell(cell);
    return cell;
}

DWord* DWordObject::DeleteCell(DWord* cell)
{
    delete cell;
    return nullptr;
}

DWord* DWordObject::AttachCell(DWord* cell)
{
    DWord* flow = GetWord();
    if (!cell || !flow)
        return cell;
    for (int id = 0; id < flow->GetProcessorCount(); ++id)
        cell->AttachProcessor(flow->GetProcessor(id), 0, this);
    cell->SetNesting(flow, flow->GetCaller());
    return cell;
}

DWord* DWordObject::DetachCell(DWord* cell)
{
    DWord* flow = GetWord();
    if (!cell)
        return cell;
    if (flow) {
        for (int id = 0; id < flow->GetProcessorCount(); ++id)
            cell->DetachProcessor(flow->GetProcessor(id));
    }
    cell->SetNesting(nullptr, cell);
    return cell;
}

void DWordObject::AttachProcessor(DProcessor* view)
{
    DWord* flow = GetWord();
    if (!flow)
        return;
    if (!m_pIterator)
        m_pIterator = CreateIterator();
    if (!view)
        view = flow->GetProcessor(flow->GetCurrentProcessorID());
    if (!view)
        return;
    ForEachCell([&](DWord* cell, DWordObjectIterator&) {
        cell->AttachProcessor(view, 0, this);
        return false;
    });
    const SIZE size = GetLogSize();
    if (size.cx && size.cy) {
        SIZE ignored {};
        CalcLogSize(nullptr, 0, 0, &ignored);
        UpdateWordObject(0);
    }
}

void DWordObject::DetachProcessor(DProcessor* view)
{
    DWord* flow = GetWord();
    if (!flow)
        return;
    if (!view)
        view = flow->GetProcessor(flow->GetCurrentProcessorID());
    ForEachCell([&](DWord* cell, DWordObjectIterator&) {
        cell->DetachProcessor(view);
        return false;
    });
    if (m_pIterator)
        m_pIterator->ResetCallers();
}

DWordObject* DWordObject::FindWordObject(DWord* target)
{
    DWordObject* found = nullptr;
    ForEachCell([&](DWord* cell, DWordObjectIterator&) {
        found = cell == target ? this : cell->FindWordObject(target);
        return found != nullptr;
    });
    return found;
}

int DWordObject::PointWordObject(DWordObject* object)
{
    int found = 0;
    ForEachCell([&](DWord* cell, DWordObjectIterator& walk) {
        found = cell->PointWordObject(object);
        // The way down to the object passes through this cell.
        if (found) {
            if (!m_pIterator)
                m_pIterator = CreateIterator();
            m_pIterator->SetCurrentState(walk);
        }
        return found != 0;
    });
    return found;
}

DWord* DWordObject::GetPointer(int innermost)
{
    if (!m_pIterator)
        m_pIterator = CreateIterator();
    int more = 0;
    DWord* cell = m_pIterator->GetCurrent(&more);
    if (!innermost || !cell || cell == GetWord())
        return cell;
    return cell->GetPointer();
}

int DWordObject::GetParentRect(RECT* r)
{
    *r = RECT {};
    DWord* flow = GetWord();
    if (!flow)
        return 0;
    flow->GetWrapRect(r, 1);
    DWord* parent = flow->GetParentWord();
    if (!parent || parent == flow) {
        RECT scroll;
        flow->GetScrollRect(&scroll);
        r->top = scroll.top;
        r->bottom = scroll.bottom;
    }
    return 1;
}

SIZE DWordObject::DeviceToLogical(int pixels)
{
    POINT ends[2] = { { 0, 0 }, { pixels, pixels } };
    DWord* flow = GetWord();
    SIZE size { pixels, pixels };
    if (flow && flow->ToLP(ends, 2))
        size = SIZE { ends[1].x - ends[0].x, ends[1].y - ends[0].y };
    size.cx = std::max<LONG>(1, std::abs(size.cx));
    size.cy = std::max<LONG>(1, std::abs(size.cy));
    return size;
}

void DWordObject::GetBorderSizes(SIZE* padding, SIZE* spacing, SIZE* border)
{
    const auto laidOut = [this](int pixels) {
        return pixels ? DeviceToLogical(std::clamp(pixels, -kMaxEdgePixels, kMaxEdgePixels)) : SIZE { 0, 0 };
    };
    if (border)
        *border = laidOut(m_nBorder);
    if (padding) {
        *padding = laidOut(m_nCellPadding);
        if (m_nBorder) {
            ++padding->cx;
            ++padding->cy;
        }
    }
    if (spacing)
        *spacing = laidOut(m_nCellSpacing);
}

int DWordObject::IsHeare(DWord* cell, SIZE tolerance, int* top, int* bottom, POINT p)
{
    if (!cell)
        return 0;
    RECT r;
    cell->GetBorderRect(&r, 1);
    r.top = top ? *top : r.top - tolerance.cy;
    r.bottom = bottom ? *bottom : r.bottom + tolerance.cy;
    r.left -= tolerance.cx;
    r.right += tolerance.cx;
    return PtInRect(&r, &p); // edges included
}

DWord* DWordObject::MousePointed(SIZE tolerance, POINT p, int makeCurrent)
{
    // The tolerance reaches into a neighbour's padding: a cell holding the point itself goes
    // first, so that a click between a cell's border and its text goes into that cell.
    DWord* found = nullptr;
    for (const SIZE reach : { SIZE {}, tolerance }) {
        ForEachCell([&](DWord* cell, DWordObjectIterator& walk) {
            if (!IsHeare(cell, reach, nullptr, nullptr, p))
                return false;
            found = cell;
            if (makeCurrent) {
                if (!m_pIterator)
                    m_pIterator = CreateIterator();
                m_pIterator->SetCurrentState(walk);
            }
            return true;
        });
        if (found)
            break;
    }
    if (found)
        return found;
    if (makeCurrent) {
        delete m_pIterator;
        m_pIterator = CreateIterator();
    }
    return GetWord();
}

SELECT DWordObject::GetSelect(DWord* cell, UINT, POINT* p, int strict)
{
    if (!cell)
        return SELECT_NONE;
    RECT r;
    cell->GetBorderRect(&r, 1);
    // Measured in the cell's own view, so that each view and printer has its own tolerance.
    const int e = DeviceToLogical(richtext::kEdgeTolerancePixels).cx;
    nSelEps = e;
    if (strict && (p->y < r.top || p->y > r.bottom))
        return SELECT_NONE;
    if (r.left < p->x && p->x <= r.left + e) {
        p->x = r.left;
        return SELECT_LEFT;
    }
    if (r.right - e <= p->x && p->x < r.right) {
        p->x = r.right;
        return SELECT_RIGHT;
    }
    if (r.top < p->y && p->y <= r.top + e) {
        p->y = r.top;
        return SELECT_TOP;
    }
    if (r.bottom - e <= p->y && p->y < r.bottom) {
        p->y = r.bottom;
        return SELECT_BOTTOM;
    }
    return SELECT_NONE;
}

void DWordObject::Update(DWord* cell, int redraw)
{
    if (!cell || !cell->GetUpdate() || !cell->GetProcessorCount())
        return;
    // A table sized by its content inside the cell was measured against the cell's old width
    // (or none, before the table around it had placed its cells): it is measured again, so that
    // its line holds the size the table is drawn at and a click below it reaches the line there.
    if (cell->GetUpdate()->NeedToUpdate())
        cell->RemeasureSizedByContent(false);
    richtext::PaintContext context(cell);
    cell->GetUpdate()->UpdateX(
        ACTION_FULL_LAYOUT | ACTION_QUIET | ACTION_KEEP_CARET, redraw, &context.paint, nullptr, nullptr, 1);
}

void DWordObject::UpdateWordObject(int redraw)
{
    ForEachCell([&](DWord* cell, DWordObjectIterator&) {
        Update(cell, redraw);
        return false;
    });
}

int DWordObject::Resize(DWord* cell)
{
    RECT parent;
    GetParentRect(&parent);
    const SIZE old = GetLogSize();
    SIZE wanted {};
    if (cell) {
        RECT r;
        cell->GetRect(&r);
        wanted = SIZE { gdi::Width(r) + cell->GetXResizeValue(), gdi::Height(r) + cell->GetYResizeValue() };
        cell->SetYResizeValue(0);
    }
    RECT object { 0, 0, old.cx, old.cy };
    SetWordObjectRects(parent, &object, 1);
    const SIZE size { gdi::Width(object), gdi::Height(object) };
    int result = 1;
    if (cell) {
        RECT r;
        cell->GetRect(&r);
        if (gdi::Width(r) == wanted.cx && gdi::Height(r) == wanted.cy)
            result = 0;
    }
    const unsigned flags = DBox::Resize(size);
    DWord* flow = GetWord();
    if (flow && flow->GetUpdate() && flow->GetProcessorCount() && GetCachedLocation()) {
        DPoint where = *GetCachedLocation();
        richtext::PaintContext context(flow);
        flow->GetUpdate()->UpdateX(static_cast<ACTION_FLAG>(flags), 1, &context.paint, &where, nullptr, 1);
    }
    return result;
}

void DWordObject::MapObjectRect(DWord* cell, SIZE newSize, SIZE oldSize)
{
    if (!cell->GetProcessorCount())
        return;
    RECT r;
    cell->GetRect(&r);
    if (newSize.cx && newSize.cy && oldSize.cx && oldSize.cy) {
        r.right = r.left + MulDiv(gdi::Width(r), newSize.cx, oldSize.cx);
        r.bottom = r.top + MulDiv(gdi::Height(r), newSize.cy, oldSize.cy);
    }
    cell->Resize(&r, 0);
}

void DWordObject::UpdateMetrics(SIZE size)
{
    nSelEps = DeviceToLogical(richtext::kEdgeTolerancePixels).cx;
    const SIZE old = GetLogSize();
    SetLogSize(size, 1, 1);
    ForEachCell([&](DWord* cell, DWordObjectIterator&) {
        MapObjectRect(cell, size, old);
        cell->UpdateMetrics();
        cell->UpdateCaret(nullptr, 1);
        return false;
    });
}

int DWordObject::Save(DRIFF& riff, int flag)
{
    if (riff.OpenNewBlock("NLST", MMIO_CREATELIST) != 0)
        return 0;
    int ok = DBox::Save(riff, flag);
    if (ok) {
        uint8_t bytes[12];
        kernel::StoreLE<uint32_t>(bytes, static_cast<uint32_t>(m_nBorder));
        kernel::StoreLE<uint32_t>(bytes + 4, static_cast<uint32_t>(m_nCellPadding));
        kernel::StoreLE<uint32_t>(bytes + 8, static_cast<uint32_t>(m_nCellSpacing));
        ok = riff.MakeBlock("WAtr", bytes, sizeof bytes) == 0;
    }
    if (riff.CloseBlock() != 0)
        ok = 0;
    return ok;
}

int DWordObject::Open(DRIFF& riff)
{
    DWORD size = 0;
    int result = 0;
    if (richtext::FindWholeList(riff, "NLST")) {
        result = DBox::Open(riff);
        if (riff.FindBlock("WAtr", &size) != BIO_DATA) {
            result = 0;
        } else {
            uint8_t bytes[12];
            if (size < sizeof bytes || riff.ReadBlock(bytes, sizeof bytes) != 0) {
                m_nBorder = m_nCellPadding = m_nCellSpacing = 0;
                result = 0;
            } else {
                m_nBorder = static_cast<int32_t>(kernel::LoadLE<uint32_t>(bytes));
                m_nCellPadding = static_cast<int32_t>(kernel::LoadLE<uint32_t>(bytes + 4));
                m_nCellSpacing = static_cast<int32_t>(kernel::LoadLE<uint32_t>(bytes + 8));
            }
        }
        riff.ExitFromBlock();
    }
    riff.ExitFromBlock();
    return result;
}
