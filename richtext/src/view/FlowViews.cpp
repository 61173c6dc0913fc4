// A flow's life with its views: construction with its reflow driver, destruction that lets each
// view go, attaching and detaching views with the records each piece keeps per view, the current
// view, and what the flow asks of it (its DC, logical units, main flow, the undo hand-off).
#include <jvword32/DWord.h>

#include <jvword32/DContext.h>
#include <jvword32/DDragDrop.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DSelect.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/DWordObject.h>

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

int DWord::IsTextOutMode()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    return view ? view->IsTextOutMode(this) : 0;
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
    if (m_processors.size() == 2)
        ++m_processors.front()->m_flowsInOtherViews;
    if (m_processors.size() >= 2)
        ++view->m_flowsInOtherViews;
    view->AttachWord(this, scrollMode, object);
    ForEachPiece([id](DPiece* piece) {
        piece->AttachMetrics(id);
        if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH))
            static_cast<DHardBreak*>(piece)->AttachLineInfo(id);
    });
    // The views' paragraph tops and widths are kept by view number.
    m_update->ForgetParagraphTops();
    m_update->ForgetWidths();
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
    if (!m_processors.empty())
        --view->m_flowsInOtherViews;
    if (m_processors.size() == 1)
        --m_processors.front()->m_flowsInOtherViews;
    // The later views' numbers move down, and their paragraph tops and widths are kept by number.
    m_update->ForgetParagraphTops();
    m_update->ForgetWidths();
    view->DetachWord(this);
    if (m_currentProcessor > 0 && m_currentProcessor >= id)
        --m_currentProcessor;
}

void DWord::SetCurrentProcessor(int id)
{
    m_currentProcessor = id;
    if (DProcessor* view = GetProcessor(id)) {
        for (int i = 0; i < view->GetWordCount(); ++i)
            view->GetWord(i)->SetCurrentProcessorID(view);
    }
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

DWord* DWord::GetMainPointer()
{
    DProcessor* view = GetProcessor(m_currentProcessor);
    if (view && view->GetMainWord())
        return view->GetMainWord();
    return GetCaller();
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
