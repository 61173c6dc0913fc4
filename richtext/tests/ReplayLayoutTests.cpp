// Undo and redo lay out only the paragraphs the replayed action changed: after every replay of a
// random edit script the lines of every paragraph equal those a layout of the whole flow gives.
#include "EditScript.h"
#include <wordhost/UndoHistory.h>

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DUpdateWord.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

using testhost::kOperations;
using testhost::Script;

namespace {

// Every paragraph's lines in the current view: where each starts and ends (piece by its place in
// document order, -1 for one out of the tree) and its measures.
std::string Lines(DWord& flow)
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
    auto place = [&](const std::unique_ptr<DPoint>& p) {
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
            const DMetrics& m = line->metrics;
            out += " [" + place(line->first) + " " + place(line->last) + " " + std::to_string(m.width) + "x"
                + std::to_string(m.height) + "/" + std::to_string(m.ascent) + " "
                + std::to_string(line->trailingWidth) + "]";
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
    for (unsigned seed : { 1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u }) {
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
            const std::string replayed = Lines(s.doc.flow);
            partial += s.doc.flow.GetUpdate()->GetWrap().m_nParagraphs < MarkCount(s.doc.flow);
            LayOutWhole(s.doc.flow);
            ASSERT_EQ(replayed, Lines(s.doc.flow)) << "seed " << seed << ", " << what << " of "
                                                   << testhost::UndoHistory::NameOf(frame) << ": " << trail;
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
