// The tree view's items apart from the window: nodes under nodes in order, inserted first, last,
// after a sibling or in label order, and the rows that expanded nodes show.
#pragma once

#include <win32/CommCtrl.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace comctl {

// Item handles are numbers that are never reused, so a stale handle finds nothing.
using TreeId = uintptr_t;
constexpr TreeId kTreeRoot = 0;

struct TreeNode {
    TreeId parent = kTreeRoot;
    // A deque: a deleted subtree leaves its parent's list one item at a time from the front.
    std::deque<TreeId> children;
    std::string text;
    bool textCallback = false;
    int image = 0;
    int selectedImage = 0;
    int childrenFlag = -2; // -2: from the children held; else cChildren (I_CHILDRENCALLBACK: asked for)
    LPARAM param = 0;
    UINT state = 0;
};

struct TreeRow {
    TreeId id;
    int level;
};

class TreeViewModel {
public:
    TreeViewModel();

    TreeNode* Find(TreeId id);
    const TreeNode* Find(TreeId id) const;
    bool Valid(TreeId id) const { return id != kTreeRoot && Find(id) != nullptr; }
    size_t Count() const { return m_nodes.size() - 1; }

    // Inserts under `parent` after `after` (an item id, or the TVI_* places); 0 when the
    // parent or the sibling is unknown.
    TreeId Insert(TreeId parent, HTREEITEM after, TreeNode node);
    // The item and everything under it, deepest first, in the order they are to be removed.
    std::vector<TreeId> Subtree(TreeId id) const;
    void Remove(TreeId id);
    void SortChildren(TreeId parent, const std::function<bool(const TreeNode&, const TreeNode&)>& before);

    bool HasChildren(TreeId id) const;
    // The next item by TVGN_NEXT, TVGN_PREVIOUS, TVGN_PARENT or TVGN_CHILD; 0 when none.
    TreeId Relative(TreeId id, UINT code) const;
    // The rows shown: top-level items and the children of expanded items, in order.
    std::vector<TreeRow> Rows() const;

private:
    void AddRows(TreeId id, int level, std::vector<TreeRow>& rows) const;

    std::unordered_map<TreeId, TreeNode> m_nodes; // the root's node holds the top-level items
    TreeId m_next = 1;
};

inline HTREEITEM HandleOf(TreeId id)
{
    return reinterpret_cast<HTREEITEM>(id);
}
inline TreeId IdOf(HTREEITEM item)
{
    return reinterpret_cast<TreeId>(item);
}

} // namespace comctl
