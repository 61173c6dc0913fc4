// Positions that remember their place in the tree, and positions that can leave their flow.
#include "TestHost.h"

#include <jvword32/DContext.h>
#include <jvword32/DGlobalPoint.h>
#include <jvword32/DLocalPoint.h>
#include <jvword32/DWordObject.h>

#include <gtest/gtest.h>

using testhost::Flow;

namespace {

DPoint Head(Flow& flow)
{
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    return p;
}

// A walk through cells under way, with an iterator that counts its own deletion.
class Walking : public DGlobalPoint {
public:
    using DGlobalPoint::DGlobalPoint;
    class Cells : public DWordObjectIterator {
    public:
        explicit Cells(int* deleted)
            : DWordObjectIterator(nullptr)
            , m_deleted(deleted)
        {
        }
        ~Cells() override { ++*m_deleted; }

    private:
        int* m_deleted;
    };
    void StartWalk(int* deleted) { m_cells = std::make_unique<Cells>(deleted); }
};

} // namespace

TEST(LocalPoint, RemembersWhereItsNodeHangs)
{
    Flow flow;
    flow.AddParagraph();
    flow.AddText("ab");
    flow.AddText("cd");
    DPoint last = Head(flow);
    last.LastChild();
    DLocalPoint place(last);
    EXPECT_EQ(place.GetParentNode(), nullptr);
    place.InitPosition();
    EXPECT_EQ(place.GetParentNode(), Head(flow).GetNode());
    EXPECT_EQ(place.GetNextNode(), nullptr);

    // With no next node a move appends the node to the parent's children.
    DPoint first = Head(flow);
    first.FirstChild();
    DLocalPoint end(first);
    end.SetNewPosition(Head(flow).GetNode(), nullptr);
    DPoint moving = first;
    ASSERT_EQ(moving.MovePoint(end, UNDO_NONE, nullptr), 1);
    DPoint now = Head(flow);
    now.LastChild();
    EXPECT_EQ(now.GetPiece(), first.GetPiece());
}

TEST(GlobalPoint, AFlowOfItsOwnHasNoEnclosingPosition)
{
    Flow flow;
    flow.AddParagraph("ab");
    DGlobalPoint p(flow.GetContext(), &flow);
    EXPECT_EQ(p.GetEnclosing(), nullptr);
    p.GoToTail();
    EXPECT_TRUE(IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING));
    p.GoToHead();
    EXPECT_EQ(p.GetNode(), flow.GetContext()->GetHeadPosition());
    DGlobalPoint copy(p);
    EXPECT_EQ(copy, p);
}

// Assignment moves the target to the source's place; a walk through cells the target had under
// way belonged to its old place and ends, its iterator deleted once.
TEST(GlobalPoint, AssignmentEndsAWalkUnderWay)
{
    Flow flow;
    flow.AddParagraph("ab");
    int deleted = 0;
    {
        Walking target(flow.GetContext(), &flow);
        target.StartWalk(&deleted);
        DGlobalPoint source(Head(flow));
        source.GoToTail();
        static_cast<DGlobalPoint&>(target) = source;
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(target, source);
    }
    EXPECT_EQ(deleted, 1);
}
