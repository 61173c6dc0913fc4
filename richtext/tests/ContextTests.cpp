// The document tree: stepping in document order, the edge cases of its operations, the fixed
// SetRoot, and a randomised run of operations under an invariant checker.
#include <jvword32/DContext.h>

#include "TestHost.h"

#include <classlib/Archive.h>
#include <classlib/Exceptions.h>
#include <classlib/MemFile.h>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

// Pieces the tests create and delete themselves (the tree deletes what it still holds).
DPiece* NewPiece()
{
    return new testhost::LineBreak;
}

// Checks the links of every node reachable from the root and returns the nodes in document
// order; fails the test on a broken invariant.
std::vector<POSITION> CheckTree(const DContext& tree)
{
    // Walks the child links from the root first, then uses the nodes found that way to check the
    // stepping functions in both directions. An empty tree must also report a count of 0.
    std::vector<POSITION> order;
    POSITION root = tree.GetRootPosition();
    if (!root) {
        EXPECT_EQ(tree.GetCount(), 0);
        return order;
    }
    EXPECT_EQ(tree.GetParentPosition(root), nullptr);
    EXPECT_EQ(tree.GetLevel(root), 0);
    // A node is recorded when it is popped, and its children are pushed last to first, so the
    // first child comes out next. That gives each parent before its children, with no recursion
    // however deep the tree grows.
    std::vector<POSITION> stack { root };
    while (!stack.empty()) {
        POSITION node = stack.back();
        stack.pop_back();
        order.push_back(node);
        POSITION first = tree.GetFirstChildPosition(node);
        POSITION last = tree.GetLastChildPosition(node);
        EXPECT_EQ(first == nullptr, last == nullptr);
        std::vector<POSITION> children;
        // prev trails c by one sibling, so the first child must report no previous one. Each child
        // must also name this node as its parent and lie exactly one level deeper.
        for (POSITION c = first, prev = nullptr; c; prev = c, c = tree.GetNextPosition(c)) {
            EXPECT_EQ(tree.GetPrevPosition(c), prev);
            EXPECT_EQ(tree.GetParentPosition(c), node);
            EXPECT_EQ(tree.GetLevel(c), tree.GetLevel(node) + 1);
            children.push_back(c);
        }
        if (!children.empty()) {
            EXPECT_EQ(children.back(), last);
        }
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    // Stepping with GetNext visits the same nodes, and GetPrev walks them back.
    std::vector<POSITION> stepped;
    for (POSITION p = root; p; tree.GetNext(p))
        stepped.push_back(p);
    EXPECT_EQ(stepped, order);
    POSITION back = order.back();
    // i is unsigned, so the test comes before the decrement: three nodes are compared at indexes
    // 2, 1 and 0. A null position reached too early fails the comparison and ends the walk before
    // GetPrev is given it.
    for (size_t i = order.size(); i-- > 0;) {
        EXPECT_EQ(back, order[i]);
        if (!back)
            break;
        tree.GetPrev(back);
    }
    return order;
}

} // namespace

TEST(Context, EmptyRootHasNoHeadOrTailAndAddTailMakesTheFirstChild)
{
    DContext tree;
    EXPECT_TRUE(tree.IsEmpty());
    POSITION root = tree.SetRoot(NewPiece(), NODE_LEAF);
    EXPECT_EQ(tree.GetHeadPosition(), nullptr);
    EXPECT_EQ(tree.GetTailPosition(), nullptr);
    POSITION child = tree.AddTail(NewPiece(), NODE_LEAF);
    EXPECT_EQ(tree.GetHeadPosition(), child);
    EXPECT_EQ(tree.GetParentPosition(child), root);
    POSITION p = child;
    tree.GetPrev(p);
    EXPECT_EQ(p, root); // back from the root's first child is the root
    p = child;
    // GetNext moves p itself, and what it returns is not the new position: here it is non-null
    // although p becomes null.
    EXPECT_NE(tree.GetNext(p), nullptr);
    EXPECT_EQ(p, nullptr); // past the last node
}

TEST(Context, SetRootRefusesToDropALiveTree)
{
    DContext tree;
    DPiece* first = NewPiece();
    ASSERT_NE(tree.SetRoot(first, NODE_LEAF), nullptr);
    tree.AddTail(NewPiece(), NODE_LEAF);
    DPiece* second = NewPiece();
    // A refusal returns null and changes nothing: the root still holds its first piece, and the
    // count stays at 2, the root and its one child.
    EXPECT_EQ(tree.SetRoot(second, NODE_LEAF), nullptr);
    EXPECT_EQ(tree.GetAt(tree.GetRootPosition()), first);
    EXPECT_EQ(tree.GetCount(), 2);
    delete second; // refused: still the caller's
}

TEST(Context, SetRootFillsARootMadeEmptyByAddChild)
{
    DContext tree;
    // With no parent given in an empty tree, AddChild creates a root that holds no piece.
    tree.AddChild(nullptr, NewPiece(), NODE_LEAF, 0);
    ASSERT_EQ(tree.GetAt(tree.GetRootPosition()), nullptr);
    DPiece* root = NewPiece();
    // A root without a piece can still be filled: SetRoot keeps the node, so its position stays
    // valid, and only sets the piece.
    EXPECT_EQ(tree.SetRoot(root, NODE_LEAF), tree.GetRootPosition());
    EXPECT_EQ(tree.GetAt(tree.GetRootPosition()), root);
}

TEST(Context, FreeingTheLastNodeReturnsEveryBlock)
{
    DContext tree;
    POSITION root = tree.SetRoot(nullptr, NODE_LEAF);
    // RemoveAt frees nodes but not their pieces, so the test keeps the pointers and deletes them
    // at the end.
    std::vector<DPiece*> pieces;
    for (int i = 0; i < 15; ++i) {
        pieces.push_back(NewPiece());
        tree.AddChild(root, pieces.back(), NODE_LEAF, 0);
    }
    // The root and its fifteen children make sixteen nodes in two blocks, so one block holds fewer
    // than sixteen.
    EXPECT_EQ(tree.GetBlockCount(), 2);
    tree.RemoveAt(root);
    EXPECT_EQ(tree.GetCount(), 0);
    EXPECT_EQ(tree.GetBlockCount(), 0);
    // A tree that has given back its blocks can be used again, and starts with a single one.
    tree.SetRoot(nullptr, NODE_LEAF);
    EXPECT_EQ(tree.GetBlockCount(), 1);
    for (DPiece* piece : pieces)
        delete piece;
}

TEST(Context, BracketPairsComeAndGoTogether)
{
    DContext tree;
    POSITION root = tree.SetRoot(NewPiece(), NODE_LEAF);
    DPiece* container = NewPiece();
    // Adding a NODE_BEGIN creates two sibling nodes, begin and end, that share one piece; the
    // position returned is the begin.
    POSITION begin = tree.AddChild(root, container, NODE_BEGIN, 0);
    POSITION end = tree.GetNextPosition(begin);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(tree.GetKind(end), NODE_END);
    EXPECT_EQ(tree.GetAt(end), container);
    POSITION inner = tree.AddChild(end, NewPiece(), NODE_LEAF, 0); // the end node means its begin
    EXPECT_EQ(tree.GetParentPosition(inner), begin);
    DPiece* replacement = NewPiece();
    tree.SetAt(begin, replacement);
    EXPECT_EQ(tree.GetAt(end), replacement);
    // SetAt on the begin replaced the piece in both nodes without deleting the old one, which is
    // now the test's to delete.
    delete container;
    CheckTree(tree);
}

TEST(Context, DetachKeepsChildrenAndSplitMovesThem)
{
    DContext tree;
    POSITION root = tree.SetRoot(NewPiece(), NODE_LEAF);
    POSITION leaf = tree.AddChild(root, NewPiece(), NODE_LEAF, 0);
    POSITION a = tree.AddChild(leaf, NewPiece(), NODE_LEAF, 0);
    POSITION b = tree.AddChild(leaf, NewPiece(), NODE_LEAF, 0);
    // The split moves a and the siblings after it to the new node. As a is the first child, leaf
    // is left with none.
    POSITION duplicate = tree.Split(leaf, a);
    EXPECT_EQ(tree.GetFirstChildPosition(leaf), nullptr);
    EXPECT_EQ(tree.GetFirstChildPosition(duplicate), a);
    EXPECT_EQ(tree.GetLastChildPosition(duplicate), b);
    EXPECT_EQ(tree.GetAt(duplicate), tree.GetAt(leaf)); // until the caller sets another
    // The duplicate needs a piece of its own before the tree is destroyed, since the tree deletes
    // the pieces its nodes hold.
    tree.SetAt(duplicate, NewPiece());
    CheckTree(tree);
    POSITION detached = tree.Detach(duplicate);
    EXPECT_EQ(detached, duplicate);
    EXPECT_EQ(tree.GetParentPosition(detached), nullptr);
    EXPECT_EQ(tree.GetNextPosition(detached), nullptr);
    EXPECT_EQ(tree.GetFirstChildPosition(detached), a);
    // CheckTree follows links from the root, so the detached subtree has to be put back before it
    // can be checked.
    tree.InsertNodeAsChild(root, detached, 0);
    CheckTree(tree);
}

TEST(Context, SerializeIsRefused)
{
    DContext tree;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    bool thrown = false;
    try {
        tree.Serialize(ar);
    } catch (CArchiveException* e) {
        thrown = true;
        // The exception is thrown as a pointer, so the handler that ends it releases it with
        // Delete.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

// Random inserts, removals, moves, splits and merges keep every link consistent; pieces that
// leave the tree are deleted by the test, the rest by the tree (ASan checks both).
TEST(Context, RandomOperationsKeepTheInvariants)
{
    // The fixed seed makes a failing step repeat on the next run.
    std::mt19937 random(13);
    DContext tree;
    tree.SetRoot(NewPiece(), NODE_LEAF);
    for (int step = 0; step < 3000; ++step) {
        // The node list is taken anew at each step, because the previous step may have freed
        // positions. It is never empty, as no case removes the root.
        std::vector<POSITION> nodes = CheckTree(tree);
        if (::testing::Test::HasFailure())
            return;
        POSITION any = nodes[random() % nodes.size()];
        const bool isRoot = any == tree.GetRootPosition();
        switch (random() % 8) {
        case 0:
            // A last argument of 0 appends the child; drawing 0 or 1 exercises both values.
            tree.AddChild(any, NewPiece(), NODE_LEAF, static_cast<int>(random() % 2));
            break;
        case 1:
            if (!isRoot)
                tree.InsertAfter(any, NewPiece(), NODE_LEAF);
            break;
        case 2:
            if (!isRoot)
                tree.InsertBefore(any, NewPiece(), NODE_LEAF);
            break;
        case 3:
            // Removing only above 20 nodes keeps the tree from shrinking to almost nothing.
            if (!isRoot && nodes.size() > 20) {
                // Delete the subtree's pieces ourselves: the tree never deletes what it removes.
                std::vector<DPiece*> removed;
                // The subtree is the run of nodes from any up to the first one outside it, or to
                // null at the tree's end. It must be gathered before RemoveAt frees the positions.
                for (POSITION p = any, stop = tree.GetNextOutsidePosition(any); p != stop;
                     p = tree.GetNextInOrder(p))
                    removed.push_back(tree.GetAt(p));
                tree.RemoveAt(any);
                for (DPiece* piece : removed)
                    delete piece;
            }
            break;
        case 4:
            if (!isRoot) {
                POSITION parent = nodes[random() % nodes.size()];
                // A node cannot move under itself.
                bool inside = false;
                // Climbs from the chosen parent to the root; meeting any on the way, or at the
                // start, means the parent lies in the subtree to be moved.
                for (POSITION p = parent; p; p = tree.GetParentPosition(p))
                    inside = inside || p == any;
                if (!inside)
                    tree.MoveNode(any, parent, nullptr);
            }
            break;
        case 5:
            if (POSITION child = tree.GetLastChildPosition(any); child && !isRoot) {
                POSITION duplicate = tree.Split(any, child);
                // Without its own piece, two nodes would share one, and the removal case could
                // delete it twice.
                tree.SetAt(duplicate, NewPiece());
            }
            break;
        case 6:
            if (!isRoot) {
                POSITION detached = tree.Detach(any);
                tree.InsertNodeAsChild(tree.GetRootPosition(), detached, static_cast<int>(random() % 2));
            }
            break;
        // These queries run on any node, the root included, and must leave the tree as it was for
        // the next check.
        case 7:
            tree.GetLastDescendant(any);
            tree.GetNextOutsidePosition(any);
            break;
        }
    }
}
