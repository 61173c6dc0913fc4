// The tree view's items.
#include "TreeViewModel.h"

#include <win32/Strings.h>

#include <algorithm>

namespace comctl {

TreeViewModel::TreeViewModel()
{
    m_nodes.emplace(kTreeRoot, TreeNode {});
}

TreeNode* TreeViewModel::Find(TreeId id)
{
    const auto it = m_nodes.find(id);
    return it == m_nodes.end() ? nullptr : &it->second;
}

const TreeNode* TreeViewModel::Find(TreeId id) const
{
    const auto it = m_nodes.find(id);
    return it == m_nodes.end() ? nullptr : &it->second;
}

TreeId TreeViewModel::Insert(TreeId parent, HTREEITEM after, TreeNode node)
{
    TreeNode* owner = Find(parent);
    if (!owner)
        return 0;
    std::deque<TreeId>& siblings = owner->children;
    auto at = siblings.end();
    if (after == TVI_FIRST) {
        at = siblings.begin();
    } else if (after == TVI_SORT) {
        // After the siblings whose labels sort before it or equal; callback labels go last.
        at = std::find_if(siblings.begin(), siblings.end(), [&](TreeId sibling) {
            const TreeNode& other = m_nodes.at(sibling);
            return !node.textCallback
                && (other.textCallback || lstrcmpiA(node.text.c_str(), other.text.c_str()) < 0);
        });
    } else if (after != TVI_LAST && after != nullptr) {
        at = std::find(siblings.begin(), siblings.end(), IdOf(after));
        if (at == siblings.end())
            return 0;
        ++at;
    }
    const TreeId id = m_next++;
    node.parent = parent;
    node.children.clear();
    siblings.insert(at, id);
    m_nodes.emplace(id, std::move(node));
    return id;
}

std::vector<TreeId> TreeViewModel::Subtree(TreeId id) const
{
    std::vector<TreeId> out;
    const TreeNode* node = Find(id);
    if (!node)
        return out;
    for (TreeId child : node->children) {
        const std::vector<TreeId> below = Subtree(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    if (id != kTreeRoot)
        out.push_back(id);
    return out;
}

void TreeViewModel::Remove(TreeId id)
{
    const std::vector<TreeId> gone = Subtree(id);
    if (gone.empty())
        return;
    // Only the top of the subtree leaves a sibling list that stays; the lists below it go with
    // their nodes. The item is taken out alone rather than by a pass over the whole list, which
    // made deleting a long list (one item at a time from its front) quadratic.
    std::deque<TreeId>& siblings = m_nodes.at(id == kTreeRoot ? kTreeRoot : m_nodes.at(id).parent).children;
    if (id == kTreeRoot)
        siblings.clear();
    else if (const auto at = std::find(siblings.begin(), siblings.end(), id); at != siblings.end())
        siblings.erase(at);
    for (TreeId node : gone)
        m_nodes.erase(node);
}

void TreeViewModel::SortChildren(
    TreeId parent, const std::function<bool(const TreeNode&, const TreeNode&)>& before)
{
    TreeNode* owner = Find(parent);
    if (!owner)
        return;
    std::stable_sort(owner->children.begin(), owner->children.end(),
        [&](TreeId a, TreeId b) { return before(m_nodes.at(a), m_nodes.at(b)); });
}

bool TreeViewModel::HasChildren(TreeId id) const
{
    const TreeNode* node = Find(id);
    if (!node)
        return false;
    return node->childrenFlag == -2 ? !node->children.empty() : node->childrenFlag != 0;
}

TreeId TreeViewModel::Relative(TreeId id, UINT code) const
{
    const TreeNode* node = Find(id);
    if (!node)
        return 0;
    if (code == TVGN_CHILD)
        return node->children.empty() ? 0 : node->children.front();
    if (code == TVGN_PARENT)
        return node->parent;
    const std::deque<TreeId>& siblings = m_nodes.at(node->parent).children;
    const auto it = std::find(siblings.begin(), siblings.end(), id);
    if (code == TVGN_NEXT)
        return it + 1 < siblings.end() ? *(it + 1) : 0;
    if (code == TVGN_PREVIOUS)
        return it > siblings.begin() ? *(it - 1) : 0;
    return 0;
}

std::vector<TreeRow> TreeViewModel::Rows() const
{
    std::vector<TreeRow> rows;
    for (TreeId child : m_nodes.at(kTreeRoot).children)
        AddRows(child, 0, rows);
    return rows;
}

void TreeViewModel::AddRows(TreeId id, int level, std::vector<TreeRow>& rows) const
{
    rows.push_back({ id, level });
    const TreeNode& node = m_nodes.at(id);
    if (node.state & TVIS_EXPANDED)
        for (TreeId child : node.children)
            AddRows(child, level + 1, rows);
}

} // namespace comctl
