// The RTF reader's paragraphs: the marks it inserts (one waits for content after a \par in the
// flow, so that a closing \par adds no empty paragraph), the format each mark takes, line breaks
// and tabs.
#include "FileImport.h"
#include "RtfReader.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DWord.h>

namespace richtext {

namespace {

// A new paragraph mark of the flow's host, inserted at its caret; null when none could be.
DHardBreak* InsertMark(DWord& flow, UNDO_MODE mode, void** out)
{
    DPiece* piece = flow.NewPiece(PIECE_PARAGRAPH, nullptr, 0);
    if (!piece)
        return nullptr;
    if (!IsPieceKind(piece->GetType(), PIECE_PARAGRAPH) || !flow.InsertPiece(piece, mode, out)) {
        delete piece;
        return nullptr;
    }
    return static_cast<DHardBreak*>(piece);
}

} // namespace

void RtfReader::EndParagraph()
{
    EnterContent();
    FlushRun();
    InsertWaitingMark(); // the paragraph ending now is an empty one between two others
    FormatOpenParagraph();
    if (&Target() == &m_flow) {
        // The mark that begins the next paragraph goes in once content comes for it.
        m_markWaiting = true;
    } else if (DHardBreak* mark = InsertMark(Target(), TargetMode(), TargetOut())) {
        ++m_inserted;
        m_openMark = mark;
    }
    m_insertedAtParagraph = m_inserted;
}

void RtfReader::InsertWaitingMark()
{
    if (!m_markWaiting || &Target() != &m_flow)
        return;
    m_markWaiting = false;
    if (DHardBreak* mark = InsertMark(m_flow, m_mode, m_out)) {
        ++m_inserted;
        m_openMark = mark;
    }
    m_insertedAtParagraph = m_inserted;
}

void RtfReader::FormatOpenParagraph()
{
    // A mark begins its paragraph: the one the import inserted, or for the first paragraph the
    // caret's. The format read while one waits is the next paragraph's, not this one's.
    static const State kPlain {};
    const State& state = m_formatWaits ? kPlain : m_groups.back();
    if (m_openMark) {
        m_openMark->SetHAlign(state.align);
        m_openMark->ImportIndent(ToFlowUnits(state.firstIndent), ToFlowUnits(state.leftIndent));
        m_openMark->ImportListLevel(ParagraphListLevel());
        m_openMark->ImportSpacing(ToFlowUnits(state.spaceBefore), ToFlowUnits(state.spaceAfter));
        if (!m_formatWaits) {
            ApplyListMarker(*m_openMark);
            CountParagraphFormatLeftOut();
        }
    } else if (m_inCaretParagraph && &Target() == &m_flow) {
        FormatCaretParagraph(state);
        if (!m_formatWaits)
            CountParagraphFormatLeftOut();
    }
    m_inCaretParagraph = false;
    if (!m_formatWaits)
        m_pendingListMarker.clear();
}

int RtfReader::ParagraphListLevel() const
{
    if (m_formatWaits)
        return 0; // the list's paragraph follows
    const State& state = m_groups.back();
    const bool inList = state.inList || m_pendingListMarker.find_first_not_of(" \t") != std::string::npos;
    return inList ? state.listLevel : 0;
}

void RtfReader::FormatCaretParagraph(const State& state)
{
    fileimport::FormatCaretParagraph(m_flow,
        { state.align, ToFlowUnits(state.firstIndent), ToFlowUnits(state.leftIndent), ParagraphListLevel(),
            ToFlowUnits(state.spaceBefore), ToFlowUnits(state.spaceAfter) },
        m_mode, m_out);
    DHardBreak* mark = m_flow.GetCaretPosition().GetHardBreak();
    if (mark && !IsPieceKind(mark->GetType(), PIECE_CLOSING) && !m_formatWaits)
        ApplyListMarkerUndoably(*mark);
}

void RtfReader::InsertLineBreak()
{
    EnterContent();
    FlushRun();
    InsertWaitingMark();
    if (Target().CreatePiece(PIECE_LINE_BREAK, nullptr, TargetMode(), TargetOut()))
        ++m_inserted;
}

void RtfReader::InsertTab()
{
    EnterContent();
    FlushRun();
    InsertWaitingMark();
    if (Target().CreatePiece(PIECE_TAB, nullptr, TargetMode(), TargetOut()))
        ++m_inserted;
}

} // namespace richtext
