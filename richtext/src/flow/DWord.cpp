// The flow: a fresh tree with its root box and closing mark, copying settings and content, the
// host's defaults, modes and the caller chain. Its life with its views is view/FlowViews.cpp.
#include <jvword32/DWord.h>

#include "FlowPieces.h"

#include <jvword32/DContext.h>
#include <jvword32/DPoint.h>
#include <jvword32/WorkCounts.h>

#include <windows.h>

#include <algorithm>

// A fresh tree holding only the root box and the closing mark. They are inserted without
// undo: an action that removed either would break the flow.
void DWord::ResetContent()
{
    m_caret.reset();
    m_context = std::make_unique<DContext>();
    m_caret = std::make_unique<DPoint>(m_context.get(), this);
    m_caret->InsertPiece(new richtext::RootBox);
    m_caret->InsertPiece(new richtext::ClosingMark);
}

void DWord::CopySettings(const DWord& src)
{
    m_cutWords = src.m_cutWords;
    std::copy(std::begin(src.m_specialAttr), std::end(src.m_specialAttr), m_specialAttr);
    m_newFormat = src.m_newFormat;
    m_mixedFormat = src.m_mixedFormat;
    m_borderType = src.m_borderType;
    m_positionType = src.m_positionType;
    m_eventMask = src.m_eventMask;
    m_visible = 1;
    m_currentProcessor = 0;
    m_xResize = m_yResize = 0;
}

void DWord::CopyContext(const DContext& src)
{
    DPoint at = *m_caret;
    at.GoToTail();
    for (POSITION node = src.GetHeadPosition(); node; node = src.GetNextInOrder(node)) {
        if (src.GetKind(node) == NODE_END)
            continue;
        DPiece* piece = src.GetAt(node)->Copy();
        if (IsPieceKind(piece->GetType(), PIECE_CLOSING)) {
            at.GoToTail();
            auto* closing = static_cast<DHardBreak*>(at.GetPiece());
            *closing = *static_cast<DHardBreak*>(piece);
            closing->SetContextLocation(at);
            closing->FitMetricsHolder(GetProcessorCount());
            closing->GrowLineInfoHolder(GetProcessorCount());
            delete piece;
            continue;
        }
        // Content goes before the closing mark in the order of the source, keeping each
        // mark's own section number.
        const int section = IsPieceKind(piece->GetType(), PIECE_PARAGRAPH)
            ? static_cast<DHardBreak*>(piece)->GetSectionNumber()
            : 0;
        at.GoToTail();
        if (!at.InsertPiece(piece)) {
            delete piece;
            continue;
        }
        if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH))
            static_cast<DHardBreak*>(piece)->SetSectionNumber(section);
    }
    m_caret->GoToHead();
}

char* DWord::GetBorderName()
{
    return nullptr;
}

void DWord::DrawSemiTransparent(HDC, RECT*, COLORREF, int) { }

int DWord::GetLeftMargin()
{
    return 0;
}

int DWord::GetTopMargin()
{
    return 0;
}

int DWord::GetRightMargin()
{
    return 0;
}

int DWord::GetBottomMargin()
{
    return 0;
}

void DWord::SetUndoFrame(DUndoFrame*, void**) { }

int DWord::Open(DRIFF&)
{
    return 0;
}

int DWord::Save(DRIFF&, int)
{
    return 0;
}

DProcessor* DWord::GetProcessor(int id) const
{
    return id >= 0 && id < GetProcessorCount() ? m_processors[static_cast<size_t>(id)] : nullptr;
}

void DWord::SetCurrentProcessorID(DProcessor* view)
{
    ++richtext::Work().viewChanges;
    if (GetProcessor(m_currentProcessor) == view)
        return;
    auto it = std::find(m_processors.begin(), m_processors.end(), view);
    if (it != m_processors.end())
        m_currentProcessor = static_cast<int>(it - m_processors.begin());
}

DWord* DWord::GetCaller()
{
    DWord* flow = this;
    while (flow->m_caller != flow)
        flow = flow->m_caller;
    return flow;
}

void DWord::SetNewFormatMode(int on)
{
    if (!on && m_mixedFormat)
        return;
    m_newFormat = on;
}

void DWord::SetMixedFormatMode(int on)
{
    m_mixedFormat = m_newFormat = on;
}

void DWord::GetSpecialAttr(int* a, int* b, int* c, int* d) const
{
    int* outs[] = { a, b, c, d };
    for (int i = 0; i < 4; ++i) {
        if (outs[i])
            *outs[i] = m_specialAttr[i];
    }
}

void DWord::SetSpecialAttr(const int* a, const int* b, const int* c, const int* d)
{
    const int* ins[] = { a, b, c, d };
    for (int i = 0; i < 4; ++i) {
        if (ins[i])
            m_specialAttr[i] = *ins[i];
    }
}

void DWord::SetCaretPosition(const DPoint& p)
{
    *m_caret = p;
}

int DWord::GetDeviceTechnology(HDC dc)
{
    int technology = GetDeviceCaps(dc, TECHNOLOGY);
    if (technology == DT_RASDISPLAY) {
        const DWORD type = GetObjectType(dc);
        if (type == OBJ_METADC || type == OBJ_ENHMETADC)
            technology = DT_METAFILE;
    }
    return technology;
}
