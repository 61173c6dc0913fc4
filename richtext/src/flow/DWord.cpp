// The flow: construction with its root box and closing mark, copying, views and their
// per-view records in every piece, modes, and the hand-off of finished undo actions.
#include <jvword32/DWord.h>

#include "FlowPieces.h"

#include <jvword32/DContext.h>
#include <jvword32/DDragDrop.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DSelect.h>
#include <jvword32/DUndo.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/DWordObject.h>

#include <windows.h>

#include <algorithm>

DWord::DWord()
    : m_select(std::make_unique<DSelect>())
    , m_update(std::make_unique<DUpdateWord>(this))
    , m_caller(this)
{
    ResetContent();
}

DWord::DWord(const DWord& src)
    : m_select(std::make_unique<DSelect>())
    , m_update(std::make_unique<DUpdateWord>(this))
    , m_caller(this)
{
    ResetContent();
    CopySettings(src);
    CopyContext(*src.m_context);
}

DWord& DWord::operator=(const DWord& src)
{
    if (this == &src)
        return *this;
    // The views stay; every record they keep in the old pieces goes with the old tree, and the
    // new pieces get theirs as they are inserted. The driver's record of the last layout points
    // into the old tree, and nothing of the new one is laid out. The selection's ends point
    // into the old tree too.
    m_update->ResetWrap();
    m_select->DeSelect();
    ResetContent();
    CopySettings(src);
    CopyContext(*src.m_context);
    m_caller = this;
    m_parent = nullptr;
    return *this;
}

DWord::~DWord()
{
    // A drag from this flow ends with it.
    if (dragDrop)
        dragDrop->Forget(this);
    while (!m_processors.empty()) {
        DProcessor* view = m_processors.front();
        view->DetachWord(this);
        if (!m_processors.empty() && m_processors.front() == view)
            DetachProcessor(view); // a view that did not list this flow
    }
    m_select.reset();
    m_caret.reset();
    m_context.reset();
}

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

int DWord::IsTextOutMode()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->IsTextOutMode(this) : 0;
}

int DWord::Open(DRIFF&)
{
    return 0;
}

int DWord::Save(DRIFF&, int)
{
    return 0;
}

template <class Each>
void DWord::ForEachPiece(Each each)
{
    DContext& tree = *m_context;
    for (POSITION node = tree.GetRootPosition(); node; node = tree.GetNextInOrder(node)) {
        if (tree.GetKind(node) != NODE_END && tree.GetAt(node))
            each(tree.GetAt(node));
    }
}

void DWord::AttachProcessor(DProcessor* view, int scrollMode, DWordObject* object)
{
    if (!view || std::find(m_processors.begin(), m_processors.end(), view) != m_processors.end())
        return;
    const int id = static_cast<int>(m_processors.size());
    m_processors.push_back(view);
    view->AttachWord(this, scrollMode, object);
    ForEachPiece([id](DPiece* piece) {
        piece->AttachMetrics(id);
        if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH))
            static_cast<DHardBreak*>(piece)->AttachLineInfo(id);
    });
    // The views' paragraph tops are kept by view number.
    m_update->ForgetParagraphTops();
    // Word objects show their cells in every view of the flow that holds them. A host's piece
    // may take a word object's type without being one.
    ForEachPiece([view](DPiece* piece) {
        if (DWordObject* object = DWordObject::FromPiece(piece))
            object->AttachProcessor(view);
    });
}

void DWord::DetachProcessor(DProcessor* view)
{
    if (m_processors.empty())
        return;
    int id = m_currentProcessor;
    if (view) {
        auto it = std::find(m_processors.begin(), m_processors.end(), view);
        if (it == m_processors.end())
            return;
        id = static_cast<int>(it - m_processors.begin());
    } else {
        view = m_processors[static_cast<size_t>(id)];
    }
    ForEachPiece([view](DPiece* piece) {
        if (DWordObject* object = DWordObject::FromPiece(piece))
            object->DetachProcessor(view);
    });
    ForEachPiece([id](DPiece* piece) {
        piece->DetachMetrics(id);
        if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH))
            static_cast<DHardBreak*>(piece)->DetachLineInfo(id);
    });
    m_processors.erase(m_processors.begin() + id);
    // The later views' numbers move down, and their paragraph tops are kept by number.
    m_update->ForgetParagraphTops();
    view->DetachWord(this);
    if (m_currentProcessor > 0 && m_currentProcessor >= id)
        --m_currentProcessor;
}

DProcessor* DWord::GetProcessor(int id) const
{
    return id >= 0 && id < GetProcessorCount() ? m_processors[static_cast<size_t>(id)] : nullptr;
}

void DWord::SetCurrentProcessor(int id)
{
    m_currentProcessor = id;
    if (DProcessor* view = GetProcessor(id)) {
        for (int i = 0; i < view->GetWordCount(); ++i)
            view->GetWord(i)->SetCurrentProcessorID(view);
    }
}

void DWord::SetCurrentProcessorID(DProcessor* view)
{
    if (GetProcessor(m_currentProcessor) == view)
        return;
    auto it = std::find(m_processors.begin(), m_processors.end(), view);
    if (it != m_processors.end())
        m_currentProcessor = static_cast<int>(it - m_processors.begin());
}

HDC DWord::GetWordDC()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->GetDC() : nullptr;
}

int DWord::ReleaseWordDC(HDC dc)
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->ReleaseDC(dc) : 0;
}

int DWord::ToLP(POINT* points, int count)
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->ToLP(points, count) : 0;
}

int DWord::ToDP(POINT* points, int count)
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->ToDP(points, count) : 0;
}

DWord* DWord::GetCaller()
{
    DWord* flow = this;
    while (flow->m_caller != flow)
        flow = flow->m_caller;
    return flow;
}

DWord* DWord::GetMainPointer()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    if (view && view->GetMainWord())
        return view->GetMainWord();
    return GetCaller();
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

int DWord::SetUndoFrame(DUndoFrame* frame, UNDO_MODE mode, void** out)
{
    if (mode == UNDO_OR_FLOW && !out)
        return 0;
    if (DProcessor* view = GetProcessor(m_currentProcessor)) {
        view->SetUndoFrame(frame, mode, out);
        return 1;
    }
    if (mode != UNDO_OR_FLOW)
        return 0;
    SetUndoFrame(frame, out);
    return 1;
}
