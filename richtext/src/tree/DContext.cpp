// The document tree: node blocks and the free list, linking, stepping in document order, and
// the splitting and merging that range edits use.
#include <jvword32/DContext.h>

#include <jvword32/DPiece.h>

#include <classlib/Exceptions.h>

struct DContext::Node {
    Node* next;
    Node* prev;
    Node* firstChild;
    Node* lastChild;
    Node* parent;
    NODE_KIND kind;
    int level;
    DPiece* piece;
};

namespace {

template <class N>
POSITION ToPosition(N* node)
{
    return reinterpret_cast<POSITION>(node);
}

} // namespace

#define NODE(position) reinterpret_cast<Node*>(position)

DContext::DContext() = default;

DContext::~DContext()
{
    DeletePieces();
    RemoveAll();
}

void DContext::Serialize(CArchive&)
{
    AfxThrowArchiveException(CArchiveException::genericException);
}

void DContext::DeletePieces()
{
    Changed();
    for (Node* n = m_root; n; n = NODE(GetNextInOrder(ToPosition(n)))) {
        if (n->kind != NODE_END) {
            delete n->piece;
            n->piece = nullptr;
        }
    }
}

DContext::Node* DContext::NewNode(Node* prev, Node* next, Node* parent, DPiece* piece, NODE_KIND kind)
{
    if (!m_free) {
        auto block = std::make_unique<Node[]>(static_cast<size_t>(m_blockSize));
        // Pushed last to first, so that the block's first node comes out first.
        for (int i = m_blockSize - 1; i >= 0; --i) {
            block[i].next = m_free;
            m_free = &block[i];
        }
        m_blocks.push_back(std::move(block));
    }
    Node* node = m_free;
    m_free = node->next;
    *node = Node { next, prev, nullptr, nullptr, parent, kind, 0, piece };
    ++m_count;
    return node;
}

void DContext::LinkNode(Node* node)
{
    Changed();
    if (node->prev)
        node->prev->next = node;
    if (node->next)
        node->next->prev = node;
    if (node->parent) {
        if (!node->prev)
            node->parent->firstChild = node;
        if (!node->next)
            node->parent->lastChild = node;
    }
}

void DContext::UnlinkNode(Node* node)
{
    Changed();
    if (node->prev)
        node->prev->next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    if (Node* parent = node->parent) {
        if (parent->firstChild == node && parent->lastChild == node) {
            parent->firstChild = parent->lastChild = nullptr;
        } else if (parent->firstChild == node) {
            parent->firstChild = node->next;
        } else if (parent->lastChild == node) {
            parent->lastChild = node->prev;
        }
    }
    if (m_root == node)
        m_root = nullptr;
}

void DContext::FreeNode(Node* node)
{
    Changed();
    for (Node* child = node->lastChild; child;) {
        Node* prev = child->prev;
        FreeNode(child);
        child = prev;
    }
    node->next = m_free;
    m_free = node;
    if (--m_count == 0)
        RemoveAll();
}

DContext::Node* DContext::InsertSibling(
    Node* prev, Node* next, Node* parent, int level, DPiece* piece, NODE_KIND kind)
{
    Node* node = NewNode(prev, next, parent, piece, kind);
    node->level = level;
    LinkNode(node);
    if (kind == NODE_BEGIN) {
        Node* end = NewNode(node, node->next, parent, piece, NODE_END);
        end->level = level;
        LinkNode(end);
    }
    return node;
}

POSITION DContext::SetRoot(DPiece* piece, NODE_KIND kind)
{
    Changed();
    if (m_root) {
        if (m_root->piece)
            return nullptr;
        m_root->piece = piece;
        m_root->kind = kind;
        return ToPosition(m_root);
    }
    m_root = NewNode(nullptr, nullptr, nullptr, piece, kind);
    return ToPosition(m_root);
}

POSITION DContext::AddChild(POSITION parentPosition, DPiece* piece, NODE_KIND kind, int deep)
{
    Node* parent = NODE(parentPosition);
    if (!parent) {
        if (!m_root)
            SetRoot(nullptr, NODE_LEAF);
        parent = m_root;
    }
    if (parent->kind == NODE_END && parent->prev && parent->prev->piece == parent->piece)
        parent = parent->prev;
    if (!parent->firstChild)
        return ToPosition(InsertSibling(nullptr, nullptr, parent, parent->level + 1, piece, kind));
    POSITION after = deep ? GetLastDescendant(ToPosition(parent)) : ToPosition(parent->lastChild);
    return InsertAfter(after, piece, NODE_LEAF);
}

POSITION DContext::InsertAfter(POSITION position, DPiece* piece, NODE_KIND kind)
{
    Node* node = NODE(position);
    return ToPosition(InsertSibling(node, node->next, node->parent, node->level, piece, kind));
}

POSITION DContext::InsertBefore(POSITION position, DPiece* piece, NODE_KIND kind)
{
    Node* node = NODE(position);
    return ToPosition(InsertSibling(node->prev, node, node->parent, node->level, piece, kind));
}

POSITION DContext::AddTail(DPiece* piece, NODE_KIND kind)
{
    if (POSITION tail = GetTailPosition())
        return InsertAfter(tail, piece, kind);
    return AddChild(ToPosition(m_root), piece, kind, 1);
}

POSITION DContext::GetRootPosition() const
{
    return ToPosition(m_root);
}

POSITION DContext::GetHeadPosition() const
{
    return m_root ? ToPosition(m_root->firstChild) : nullptr;
}

POSITION DContext::GetTailPosition() const
{
    return m_root ? GetLastDescendant(ToPosition(m_root)) : nullptr;
}

POSITION DContext::GetLastDescendant(POSITION position) const
{
    Node* node = NODE(position);
    if (!node || !node->lastChild)
        return nullptr;
    while (node->lastChild)
        node = node->lastChild;
    return ToPosition(node);
}

DPiece* DContext::GetAt(POSITION node) const
{
    return NODE(node)->piece;
}

NODE_KIND DContext::GetKind(POSITION node) const
{
    return NODE(node)->kind;
}

int DContext::GetLevel(POSITION node) const
{
    return NODE(node)->level;
}

POSITION DContext::GetNextPosition(POSITION node) const
{
    return ToPosition(NODE(node)->next);
}

POSITION DContext::GetPrevPosition(POSITION node) const
{
    return ToPosition(NODE(node)->prev);
}

POSITION DContext::GetParentPosition(POSITION node) const
{
    return ToPosition(NODE(node)->parent);
}

POSITION DContext::GetFirstChildPosition(POSITION node) const
{
    return ToPosition(NODE(node)->firstChild);
}

POSITION DContext::GetLastChildPosition(POSITION node) const
{
    return ToPosition(NODE(node)->lastChild);
}

POSITION DContext::GetNextOutsidePosition(POSITION position) const
{
    for (Node* node = NODE(position); node; node = node->parent) {
        if (node->next)
            return ToPosition(node->next);
    }
    return nullptr;
}

POSITION DContext::GetNextInOrder(POSITION position) const
{
    Node* node = NODE(position);
    if (node->firstChild)
        return ToPosition(node->firstChild);
    if (node->next)
        return ToPosition(node->next);
    return GetNextOutsidePosition(position);
}

POSITION DContext::GetPrevInOrder(POSITION position) const
{
    Node* node = NODE(position);
    if (Node* prev = node->prev)
        return prev->lastChild ? GetLastDescendant(ToPosition(prev)) : ToPosition(prev);
    return ToPosition(node->parent);
}

DPiece* DContext::GetNext(POSITION& position) const
{
    DPiece* piece = GetAt(position);
    position = GetNextInOrder(position);
    return piece;
}

DPiece* DContext::GetPrev(POSITION& position) const
{
    DPiece* piece = GetAt(position);
    position = GetPrevInOrder(position);
    return piece;
}

DPiece* DContext::GetUp(POSITION& position) const
{
    DPiece* piece = GetAt(position);
    position = ToPosition(NODE(position)->parent);
    return piece;
}

DPiece* DContext::GetNextSibling(POSITION& position) const
{
    DPiece* piece = GetAt(position);
    position = ToPosition(NODE(position)->next);
    return piece;
}

DPiece* DContext::GetPrevSibling(POSITION& position) const
{
    DPiece* piece = GetAt(position);
    position = ToPosition(NODE(position)->prev);
    return piece;
}

void DContext::SetAt(POSITION position, DPiece* piece)
{
    Changed();
    Node* node = NODE(position);
    DPiece* old = node->piece;
    if (node->kind == NODE_BEGIN && node->next && node->next->piece == old)
        node->next->piece = piece;
    else if (node->kind == NODE_END && node->prev && node->prev->piece == old)
        node->prev->piece = piece;
    node->piece = piece;
}

void DContext::RemoveAt(POSITION position)
{
    Changed();
    Node* node = NODE(position);
    Node* partner = nullptr;
    if (node->kind == NODE_BEGIN && node->next && node->next->kind == NODE_END)
        partner = node->next;
    else if (node->kind == NODE_END && node->prev && node->prev->kind == NODE_BEGIN)
        partner = node->prev;
    UnlinkNode(node);
    if (partner) {
        partner->piece = nullptr;
        UnlinkNode(partner);
        FreeNode(partner);
    }
    FreeNode(node);
}

POSITION DContext::Detach(POSITION position)
{
    Changed();
    Node* first = NODE(position);
    if (first->kind == NODE_END && first->prev && first->prev->kind == NODE_BEGIN)
        first = first->prev;
    Node* last = first;
    if (first->kind == NODE_BEGIN && first->next && first->next->kind == NODE_END)
        last = first->next;
    for (Node* n = first;; n = n->next) {
        UnlinkNode(n);
        if (n == last)
            break;
    }
    first->prev = nullptr;
    last->next = nullptr;
    first->parent = last->parent = nullptr;
    return ToPosition(first);
}

namespace {

template <class N>
N* RunEnd(N* first)
{
    if (first->kind == NODE_BEGIN && first->next && first->next->kind == NODE_END)
        return first->next;
    return first;
}

} // namespace

// A re-linked or moved node's descendants follow it, so that every level stays its parent's
// plus one.
void DContext::SetSubtreeLevel(Node* node, int level)
{
    node->level = level;
    for (Node* child = node->firstChild; child; child = child->next)
        SetSubtreeLevel(child, level + 1);
}

void DContext::InsertNodeBefore(POSITION wherePosition, POSITION position)
{
    Changed();
    Node* where = NODE(wherePosition);
    Node* first = NODE(position);
    Node* last = RunEnd(first);
    first->prev = where->prev;
    last->next = where;
    for (Node* n = first;; n = n->next) {
        n->parent = where->parent;
        SetSubtreeLevel(n, where->level);
        LinkNode(n);
        if (n == last)
            break;
    }
}

void DContext::InsertNodeAfter(POSITION wherePosition, POSITION position)
{
    Changed();
    Node* where = NODE(wherePosition);
    Node* first = NODE(position);
    Node* last = RunEnd(first);
    first->prev = where;
    last->next = where->next;
    for (Node* n = first;; n = n->next) {
        n->parent = where->parent;
        SetSubtreeLevel(n, where->level);
        LinkNode(n);
        if (n == last)
            break;
    }
}

void DContext::InsertNodeAsChild(POSITION parentPosition, POSITION position, int deep)
{
    Changed();
    Node* parent = NODE(parentPosition);
    if (parent->firstChild) {
        InsertNodeAfter(deep ? GetLastDescendant(parentPosition) : ToPosition(parent->lastChild), position);
        return;
    }
    Node* first = NODE(position);
    Node* last = RunEnd(first);
    first->prev = nullptr;
    last->next = nullptr;
    for (Node* n = first;; n = n->next) {
        n->parent = parent;
        SetSubtreeLevel(n, parent->level + 1);
        LinkNode(n);
        if (n == last)
            break;
    }
}

void DContext::MoveNode(POSITION position, POSITION parentPosition, POSITION beforePosition)
{
    Changed();
    Node* node = NODE(position);
    Node* parent = NODE(parentPosition);
    Node* before = NODE(beforePosition);
    UnlinkNode(node);
    node->parent = parent;
    SetSubtreeLevel(node, parent->level + 1);
    node->next = before;
    node->prev = before ? before->prev : parent->lastChild;
    LinkNode(node);
}

POSITION DContext::Split(POSITION position, POSITION childPosition, POSITION duplicatePosition)
{
    Changed();
    Node* node = NODE(position);
    Node* child = NODE(childPosition);
    Node* duplicate = NODE(duplicatePosition);
    if (duplicate) {
        *duplicate
            = Node { node->next, node, nullptr, nullptr, node->parent, NODE_LEAF, node->level, node->piece };
        LinkNode(duplicate);
    } else {
        duplicate = InsertSibling(node, node->next, node->parent, node->level, node->piece, NODE_LEAF);
    }
    Node* lastMoved = node->lastChild;
    node->lastChild = child->prev;
    if (child->prev)
        child->prev->next = nullptr;
    else
        node->firstChild = nullptr;
    child->prev = nullptr;
    duplicate->firstChild = child;
    duplicate->lastChild = lastMoved;
    for (Node* n = child; n; n = n->next)
        n->parent = duplicate;
    return ToPosition(duplicate);
}

POSITION DContext::SplitAbove(POSITION upperPosition, POSITION position, std::vector<POSITION>* duplicates)
{
    Node* upper = NODE(upperPosition);
    Node* current = NODE(position);
    POSITION last = nullptr;
    for (size_t i = 0; current->parent && current->parent != upper->parent; ++i) {
        const bool given = duplicates && i < duplicates->size();
        last = Split(ToPosition(current->parent), ToPosition(current), given ? (*duplicates)[i] : nullptr);
        if (duplicates && !given)
            duplicates->push_back(last);
        current = NODE(last);
    }
    return last;
}

POSITION DContext::Merge(POSITION targetPosition, POSITION position)
{
    Changed();
    Node* target = NODE(targetPosition);
    Node* node = NODE(position);
    UnlinkNode(node);
    while (Node* child = node->firstChild) {
        node->firstChild = child->next;
        child->prev = target->lastChild;
        child->next = nullptr;
        child->parent = target;
        LinkNode(child);
    }
    node->lastChild = nullptr;
    node->prev = node->next = node->parent = nullptr;
    return targetPosition;
}

POSITION DContext::MergeBelow(POSITION position, POSITION stopPosition)
{
    Node* first = NODE(position);
    Node* stop = NODE(stopPosition);
    POSITION result = nullptr;
    while (first) {
        Node* second = first->next;
        if (second && second->kind == NODE_END)
            second = second->next;
        if (!second || second == stop)
            break;
        Node* nextFirst = first->lastChild;
        Node* nextSecond = second->firstChild;
        result = Merge(ToPosition(first), ToPosition(second));
        first = nextFirst;
        if (!first || first->next != nextSecond)
            break;
    }
    return result;
}

void DContext::RemoveAll()
{
    Changed();
    m_blocks.clear();
    m_count = 0;
    m_root = nullptr;
    m_free = nullptr;
}
