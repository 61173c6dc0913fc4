// Undo and redo lay out only the paragraphs the replayed action changed, and a typed or deleted
// character only the lines it can move: after every replay of a random edit script, and after
// every key of a random typing script, the lines of every paragraph equal those a layout of the
// whole flow gives.
#include "EditScript.h"
#include <wordhost/UndoHistory.h>

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DUpdateWord.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>

using testhost::kOperations;
using testhost::Script;

namespace {

// Every paragraph's lines in the current view: where each starts and ends (piece by its place in
// document order, -1 for one out of the tree) and its measures.
std::string EveryLine(DWord& flow)
{
    DContext* tree = flow.GetContext();
    std::map<const DPiece*, int> order;
    std::vector<DHardBreak*> marks;
    for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
        if (tree->GetKind(n) == NODE_END)
            continue;
        DPiece* piece = tree->GetAt(n);
        order.emplace(piece, static_cast<int>(order.size()));
        if (IsPieceKind(piece->GetType(), PIECE_PARAGRAPH) && !IsPieceKind(piece->GetType(), PIECE_CLOSING))
            marks.push_back(static_cast<DHardBreak*>(piece));
    }
    auto place = [&](const std::optional<DPoint>& p) {
        if (!p)
            return std::string("-");
        const auto found = order.find(p->GetPiece());
        return std::to_string(found == order.end() ? -1 : found->second) + ":"
            + std::to_string(p->GetOffset());
    };
    std::string out;
    for (DHardBreak* mark : marks) {
        const DLineInfo* info = mark->GetCurrentLineInfo();
        out += "|" + std::to_string(order[mark]);
        if (!info)
            continue;
        out += " clear " + std::to_string(info->clearOffset);
        for (const auto& line : info->lines) {
            const DMetrics& m = line.metrics;
            out += " [" + place(line.first) + " " + place(line.last) + " " + std::to_string(m.width) + "x"
                + std::to_string(m.height) + "/" + std::to_string(m.ascent) + " "
                + std::to_string(line.trailingWidth) + "]";
        }
        out += "\n";
    }
    return out;
}

void LayOutWhole(DWord& flow)
{
    flow.Update(ACTION_FULL_LAYOUT, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
}

int MarkCount(DWord& flow)
{
    int marks = 0;
    DPoint p(flow.GetContext(), &flow);
    p.GoToHead();
    while (p.NextBreak())
        ++marks;
    return marks;
}

} // namespace

TEST(ReplayLayout, UndoAndRedoLayOutAsAWholeLayoutWould)
{
    constexpr int kOperationCount = static_cast<int>(std::size(kOperations));
    int partial = 0;
    for (unsigned seed : { 1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u, 137u, 146u, 337u }) {
        Script s(seed);
        // Narrow enough that paragraphs take several lines.
        RECT area { 0, 0, 60, 400 };
        s.doc.m_view.Resize(&area, 0);
        LayOutWhole(s.doc.flow);
        std::string trail;
        for (int step = 0; step < 30; ++step) {
            const auto& op = kOperations[s.Below(kOperationCount)];
            trail += std::string(op.name) + "; ";
            op.run(s);
            LayOutWhole(s.doc.flow);
        }
        s.doc.flow.GetSelect().DeSelect();
        auto& frames = s.doc.m_view.frames;
        auto replay = [&](DUndoFrame& frame, const char* what) {
            s.doc.flow.UpdateReplayed(frame);
            const std::string replayed = EveryLine(s.doc.flow);
            partial += s.doc.flow.GetUpdate()->GetWrap().m_nParagraphs < MarkCount(s.doc.flow);
            LayOutWhole(s.doc.flow);
            ASSERT_EQ(replayed, EveryLine(s.doc.flow))
                << "seed " << seed << ", " << what << " of " << testhost::UndoHistory::NameOf(frame) << ": "
                << trail;
        };
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            (*it)->Undo();
            replay(**it, "undo");
            ASSERT_FALSE(HasFatalFailure());
        }
        for (auto& frame : frames) {
            frame->Redo();
            replay(*frame, "redo");
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    EXPECT_GT(partial, 100); // most replays laid out part of the flow
}

namespace {

// Marks a paragraph's lines in the current view through their left float margin, which a flow
// without floats leaves 0 on every line a layout makes.
void MarkLines(DHardBreak& mark, int value)
{
    for (DLine& line : mark.GetCurrentLineInfo()->lines)
        line.leftFloatMargin = value;
}

// Whether a layout after marking kept marked lines below one it made: it took up the old lines
// past an edit again.
bool KeptLinesBelowNewOnes(DHardBreak& mark)
{
    bool made = false;
    for (const auto& line : mark.GetCurrentLineInfo()->lines) {
        if (made && line.leftFloatMargin == -1)
            return true;
        made = made || line.leftFloatMargin == 0;
    }
    return false;
}

// A long paragraph, one of runs in two formats and one with a line break, in two views of the
// same narrow width: the driver lays the second out whole after every edit.
class TypingDoc : public testhost::Doc {
public:
    TypingDoc()
    {
        const std::string words = "a paragraph long enough to wrap over many lines of a narrow view, "
                                  "with words short and rather longer, typed into and taken back";
        testhost::TextFormat bold = testhost::DefaultFormat();
        bold.font.lfWeight = FW_BOLD;
        flow.AddParagraph();
        flow.AddText((words + " " + words).c_str());
        flow.AddParagraph();
        flow.AddText("runs of ");
        flow.AddText("bold words in a run of their own", bold);
        flow.AddText(" and plain ones again after them");
        flow.AddParagraph();
        flow.AddText(words.c_str());
        DPoint split = Head();
        split.GoToTail();
        split -= 30;
        flow.SetCaretPosition(split);
        flow.CreatePiece(PIECE_LINE_BREAK, nullptr, UNDO_NONE, nullptr);
        whole.AttachWord(&flow, 0, nullptr);
        RECT area { 0, 0, 90, 400 };
        m_view.Resize(&area, 0);
        whole.Resize(&area, 0);
        flow.SetCurrentProcessorID(&m_view);
        LayOutWhole(flow);
    }
    std::string WholeLines()
    {
        flow.SetCurrentProcessorID(&whole);
        std::string lines = EveryLine(flow);
        flow.SetCurrentProcessorID(&m_view);
        return lines;
    }

    testhost::View whole;
};

} // namespace

TEST(ReplayLayout, TypedKeysLayOutAsAWholeLayoutWould)
{
    int keys = 0;
    int keysRejoining = 0;
    for (unsigned seed : { 1u, 2u, 3u, 4u, 5u, 6u }) {
        TypingDoc doc;
        ASSERT_EQ(EveryLine(doc.flow), doc.WholeLines());
        std::mt19937 random(seed);
        std::string trail;
        for (int step = 0; step < 80; ++step) {
            DPoint tail = doc.Head();
            tail.GoToTail();
            DPoint p
                = doc.At(static_cast<int>(random() % static_cast<unsigned>(doc.Head().GetDistanceC(tail))));
            auto* run = dynamic_cast<testhost::Text*>(p.GetPiece());
            if (!run || p.GetOffset() >= run->GetStrLength())
                continue;
            DHardBreak& edited = *p.GetHardBreak();
            MarkLines(edited, -1);
            DSymbol symbol;
            ACTION_FLAG flags = ACTION_CHARACTER;
            const char typed = " xW"[random() % 4 % 3];
            if (random() % 2) {
                p.InsertCurrent(&typed, 1, 0, nullptr, UNDO_NONE, nullptr);
                symbol.m_nChar = static_cast<unsigned char>(typed);
                flags |= ACTION_INSERT;
                trail += std::string("type '") + typed + "' at " + std::to_string(p.GetOffset()) + "; ";
            } else {
                symbol.m_nChar = static_cast<int>(run->GetChar(p.GetOffset()));
                trail += "delete at " + std::to_string(p.GetOffset()) + "; ";
                p.DeleteCurrent(UNDO_NONE, nullptr);
                flags |= ACTION_DELETE;
            }
            DPoint where = p;
            doc.flow.Update(flags, REDRAW_NONE, nullptr, &where, &symbol, 1);
            const std::string partial = EveryLine(doc.flow);
            ASSERT_EQ(partial, doc.WholeLines()) << "seed " << seed << ": " << trail;
            ++keys;
            keysRejoining += KeptLinesBelowNewOnes(edited);
            MarkLines(edited, 0);
        }
    }
    // Most keys took up the old lines again: no script could tell them from a whole layout.
    EXPECT_GT(keysRejoining, keys / 2) << keysRejoining << " of " << keys;
}
