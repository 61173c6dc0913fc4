// DContext: the document tree of a flow. Each node holds one piece; document order is the
// pre-order of the tree. Nodes are carved from blocks of ten and reused through a free list.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <classlib/AfxTypes.h>
#include <classlib/Object.h>

#include <memory>
#include <vector>

class JVWORD32_API DContext : public CObject {
public:
    DContext();
    // Deletes every piece once (end nodes skipped), then drops the nodes.
    ~DContext() override;
    DContext(const DContext&) = delete;
    DContext& operator=(const DContext&) = delete;

    // The tree holds piece pointers that mean nothing outside this process, so it has no
    // archive form: storing or loading one throws the class library's archive exception.
    void Serialize(CArchive& ar) override;

    // Creating nodes. A begin node gets its end node right after it.
    // The root, when the tree has none; a root made empty by AddChild takes the piece instead.
    // Null (nothing changes) when a root holding a piece exists: replacing it would lose the
    // tree under it.
    POSITION SetRoot(DPiece* piece, NODE_KIND kind);
    POSITION AddChild(POSITION parent, DPiece* piece, NODE_KIND kind, int deep);
    POSITION InsertAfter(POSITION node, DPiece* piece, NODE_KIND kind);
    POSITION InsertBefore(POSITION node, DPiece* piece, NODE_KIND kind);
    POSITION AddTail(DPiece* piece, NODE_KIND kind);

    // Reading and stepping.
    int IsEmpty() const { return m_count == 0; }
    int GetCount() const { return m_count; }
    POSITION GetRootPosition() const;
    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    POSITION GetLastDescendant(POSITION node) const;
    DPiece* GetAt(POSITION node) const;
    NODE_KIND GetKind(POSITION node) const;
    int GetLevel(POSITION node) const;
    POSITION GetNextPosition(POSITION node) const;
    POSITION GetPrevPosition(POSITION node) const;
    POSITION GetParentPosition(POSITION node) const;
    POSITION GetFirstChildPosition(POSITION node) const;
    POSITION GetLastChildPosition(POSITION node) const;
    POSITION GetNextOutsidePosition(POSITION node) const;
    // The node after (before) `node` in document order, or null.
    POSITION GetNextInOrder(POSITION node) const;
    POSITION GetPrevInOrder(POSITION node) const;
    DPiece* GetNext(POSITION& position) const;
    DPiece* GetPrev(POSITION& position) const;
    DPiece* GetUp(POSITION& position) const;
    DPiece* GetNextSibling(POSITION& position) const;
    DPiece* GetPrevSibling(POSITION& position) const;
    void SetAt(POSITION node, DPiece* piece);

    // Removing and re-linking; none of these deletes a piece.
    void RemoveAt(POSITION node);
    POSITION Detach(POSITION node);
    void InsertNodeBefore(POSITION where, POSITION node);
    void InsertNodeAfter(POSITION where, POSITION node);
    void InsertNodeAsChild(POSITION parent, POSITION node, int deep);
    void MoveNode(POSITION node, POSITION parent, POSITION before);
    // Moves `child` and the children after it to a new sibling of `node`, or to `duplicate`, a
    // node a merge took out of the tree before.
    POSITION Split(POSITION node, POSITION child, POSITION duplicate = nullptr);
    // Splits the ancestors of `node` below `upper`'s level; `duplicates` (may be null) gives the
    // nodes to split into, nearest first, and learns those made new. A redo of a split so puts
    // back the very nodes that later steps remember.
    POSITION SplitAbove(POSITION upper, POSITION node, std::vector<POSITION>* duplicates = nullptr);
    POSITION Merge(POSITION target, POSITION node);
    POSITION MergeBelow(POSITION node, POSITION stop);
    void RemoveAll();

    // Blocks of nodes held now (released only by RemoveAll).
    int GetBlockCount() const { return static_cast<int>(m_blocks.size()); }

    // The paragraph mark last found before a node (null: none before it), kept until the tree
    // next changes, so that positions asked of in document order each walk back only to the one
    // asked of before. An empty memo has no node.
    struct MarkMemo {
        POSITION node = nullptr;
        POSITION mark = nullptr;
    };
    const MarkMemo& GetMarkMemo() const { return m_markMemo; }
    void SetMarkMemo(POSITION node, POSITION mark) const { m_markMemo = { node, mark }; }
    // Raised by every change of links or pieces: equal counts, the same tree.
    long long GetChangeCount() const { return m_changes; }

private:
    struct Node;

    Node* NewNode(Node* prev, Node* next, Node* parent, DPiece* piece, NODE_KIND kind);
    void LinkNode(Node* node);
    void UnlinkNode(Node* node);
    void FreeNode(Node* node);
    Node* InsertSibling(Node* prev, Node* next, Node* parent, int level, DPiece* piece, NODE_KIND kind);
    void DeletePieces();
    static void SetSubtreeLevel(Node* node, int level);
    void Changed()
    {
        m_markMemo = {};
        ++m_changes;
    }

    int m_count = 0;
    Node* m_root = nullptr;
    Node* m_free = nullptr;
    std::vector<std::unique_ptr<Node[]>> m_blocks;
    int m_blockSize = 10;
    mutable MarkMemo m_markMemo; // every change of links or pieces empties it
    long long m_changes = 0;
};
