// Random edit scripts through the engine's editing calls, each edit one action the view keeps:
// undoing every action gives back the stored document byte for byte, and redoing them all gives
// the edited one. Dropping the actions afterwards, undone or done, frees what they hold.
#include "EditScript.h"

#include <chunkio32/TestDocument.h>

#include <gtest/gtest.h>

#include <string>

using testhost::kOperations;
using testhost::Operation;
using testhost::Script;

namespace {

class EditHistory : public chunkio32::testing::BlockDocumentTest {
protected:
    std::string Stored(DWord& flow)
    {
        return WriteDocument([&](DRIFF& riff) { EXPECT_EQ(flow.SaveContent(riff, 0), 1); });
    }
};

} // namespace

TEST_F(EditHistory, UndoingEverythingGivesBackTheStoredDocumentAndRedoingTheEditedOne)
{
    constexpr int kOperationCount = static_cast<int>(std::size(kOperations));
    int drops = 0;
    for (unsigned seed : { 1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u, 144u, 233u }) {
        Script s(seed);
        const std::string original = Stored(s.doc.flow);
        std::string trail;
        for (int step = 0; step < 40; ++step) {
            const Operation& op = kOperations[s.Below(kOperationCount)];
            trail += std::string(op.name) + "; ";
            op.run(s);
            s.doc.ExpectWhole();
            ASSERT_FALSE(HasFatalFailure()) << "seed " << seed << ": " << trail;
        }
        s.doc.flow.GetSelect().DeSelect();
        const std::string edited = Stored(s.doc.flow);
        auto& frames = s.doc.m_view.frames;
        for (auto& frame : frames)
            drops += std::string(frame->GetName()) == "Drag/Drop";
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            (*it)->Undo();
        s.doc.ExpectWhole();
        ASSERT_EQ(Stored(s.doc.flow), original) << "seed " << seed << ": " << trail;
        // Scripts of odd seeds drop their actions undone, the others done again.
        if (seed % 2)
            continue;
        for (auto& frame : frames)
            frame->Redo();
        s.doc.ExpectWhole();
        ASSERT_EQ(Stored(s.doc.flow), edited) << "seed " << seed << ": " << trail;
    }
    EXPECT_GT(drops, 0); // the drags did drop
}
